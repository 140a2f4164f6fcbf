#include "backup/config-package.hpp"

#include "backup/obs-config.hpp"
#include "common/workers.hpp"
#include "support/log-capture.hpp"
#include "support/qt.hpp"
#include "support/stand-in.hpp"
#include "support/test-files.hpp"
#include "support/zip-builder.hpp"

#include <QDate>
#include <QDir>

namespace quelvar::test {
namespace {

// The smallest package that is accepted. The backslash in the last name has to be read as a folder
// separator, so it unpacks to scenes/S.json.
const QList<ZipEntry> goodEntries = {{"metadata.json", "{}"}, {"profiles/P/basic.ini"}, {"scenes\\S.json", "{}"}};

class ConfigPackage : public testing::Test {
protected:
	ConfigPackage() { putFile(workDir + "/older/metadata.json", "{}"); }

	PackageResult restore(const QString &url, const QString &name = "包", const StatusCallback &status = {}) const
	{
		return restoreConfigPackage(url, name, workDir, {}, status);
	}

	void expectNoTrace() const
	{
		// Listing the entries catches an empty or hidden folder as well. The next two checks cover
		// files beside the work folder and the configuration of OBS itself.
		EXPECT_EQ(QDir(workDir).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
			  QStringList{"older"});
		EXPECT_EQ(filesBelow(root.path()), QStringList{"work/older/metadata.json"});
		EXPECT_EQ(filesBelow(getOBSConfigDir()), QStringList());
	}

	LogCapture log;
	StandIn service;
	TestFolder root;
	const QString workDir = root / "work";
	// Needs the service to be running, so it must stay declared after it.
	const QString goodUrl = service.serve("/good.zip", buildZip(goodEntries));
};

TEST_F(ConfigPackage, AnyNameGivesANewFolderInsideTheWorkFolder)
{
	const QString today = QDate::currentDate().toString("-yyyyMMdd-");
	putFile(workDir + "/a file", "");
	// The rows build on each other and must keep their order: the first one creates v1.2, so
	// v1.2.ZIP gets the date and 0. Only a .zip ending is dropped, in any case, and a plain file
	// blocks a name just as a folder does. Names with nothing usable left share 未命名 and count on
	// from there.
	const std::pair<QString, QString> cases[] = {
		{"v1.2", "v1.2"},
		{"v1.2.ZIP", "v1.2" + today + "0"},
		{"older", "older" + today + "0"},
		{"a file", "a file" + today + "0"},
		{"..\\../up:1.zip", "up_1"},
		{"", "未命名"},
		{".zip", "未命名" + today + "0"},
		{"..", "未命名" + today + "1"},
		{"...zip", "未命名" + today + "2"},
	};
	for (const auto &[given, folder] : cases) {
		SCOPED_TRACE(given.toStdString());
		const QStringList before = filesBelow(root.path());
		// A failed download comes first under the same name, to show that it neither leaves files
		// nor uses up a number.
		EXPECT_FALSE(restore(service.url("/missing"), given).restored.success);
		EXPECT_EQ(filesBelow(root.path()), before);

		const PackageResult result = restore(goodUrl, given);
		EXPECT_TRUE(result.restored.success);
		EXPECT_EQ(result.name, folder);
		EXPECT_EQ(filesBelow(workDir + '/' + folder),
			  QStringList({"metadata.json", "profiles/P/basic.ini", "scenes/S.json"}));
		EXPECT_EQ(filesBelow(root.path()).size(), before.size() + 3);
	}
}

TEST_F(ConfigPackage, ALongNameIsCutToWhatTheFileSystemTakes)
{
	const QString today = QDate::currentDate().toString("-yyyyMMdd-");
	const QString ascii = QString(300, 'a'), chinese = QString(300, u'备');
	// The limit is 231 bytes of UTF-8, not characters: 77 Chinese characters of 3 bytes make 231.
	// The suffix of 11 then gives 242, below the 255 that common Linux file systems take. In the
	// last row the cut leaves one space at the end, which is dropped too.
	const std::pair<QString, QString> cases[] = {
		{ascii + ".zip", ascii.left(231)},
		{ascii, ascii.left(231) + today + "0"},
		{chinese, chinese.left(77)},
		{QString(230, 'b') + "  .x", QString(230, 'b')},
	};
	for (const auto &[given, folder] : cases) {
		const PackageResult result = restore(goodUrl, given);
		EXPECT_TRUE(result.restored.success) << result.restored.error.toStdString();
		EXPECT_EQ(result.name, folder);
		EXPECT_TRUE(QFileInfo(workDir + '/' + folder + "/metadata.json").isFile());
	}

	// Comes after the loop, which still has to write into this folder. The name 新 is unused, so
	// the error cannot stem from a clash.
	const Immutable work(workDir);
	EXPECT_EQ(restore(goodUrl, "新").restored.error,
		  "无法创建文件夹: " + QDir::toNativeSeparators(workDir + "/新"));
}

TEST_F(ConfigPackage, ABadPackageIsRefusedAndLeavesNoTrace)
{
	// One entry that climbs out with ../ spoils a package that is otherwise good, and one with
	// only a hidden file counts as empty. In the last row an English profiles folder beside a
	// Chinese scenes folder does not pass as a pair.
	const std::pair<QByteArray, QString> cases[] = {
		{"", "下载失败\n\n请检查网络连接\n下载的文件为空"},
		{"<html>", "解压失败\n\n文件可能已损坏"},
		{buildZip(goodEntries + QList<ZipEntry>{{"../evil", "x"}}), "解压失败\n\n文件可能已损坏"},
		{buildZip({{".hidden", "x"}}), "解压失败\n\n文件可能已损坏"},
		{buildZip({{"metadata.json"}, {"profiles/P/basic.ini"}, {"场景/S.json"}}),
		 "下载的配置无效\n\n没有找到 profiles/配置 或 scenes/场景 目录"},
	};
	for (const auto &[bytes, error] : cases) {
		EXPECT_EQ(restore(service.serve("/bad.zip", bytes)).restored.error, error);
		expectNoTrace();
	}
	// The user reads the same text for several unpacking failures; only the log tells them apart.
	EXPECT_TRUE(log.contains("error: [一键调试] 解压失败，退出码: "));
	EXPECT_TRUE(log.contains("error: [一键调试] 解压后目录为空"));
}

// The same stand-in, by an address that the rule does not take for this machine.
TEST_F(ConfigPackage, ComesOnlyOverHttpsOrFromThisMachine)
{
	const QString plain = QString(goodUrl).replace("127.0.0.1", "[::ffff:127.0.0.1]");
	EXPECT_EQ(restore(plain).restored.error, "下载失败\n\n下载地址必须使用 https（本机地址除外）");
	expectNoTrace();
	EXPECT_TRUE(service.requests().isEmpty());
}

TEST_F(ConfigPackage, AFullDiskWhileCopyingIsAFailureThatNamesTheFile)
{
	const QString url = service.serve(
		"/big.zip", buildZip(goodEntries + QList<ZipEntry>{{"素材/大.mp4", QByteArray(9000, 'x')}}));
	// The limit starts once the check has passed, so downloading and unpacking still succeed and
	// it is the copying that fails. The optional lets the callback start it and the test end it
	// before the checks.
	std::optional<FullDisk> fullDisk;
	const PackageResult result = restore(url, "包", [&fullDisk](const QString &text) {
		if (text.startsWith("检查通过"))
			fullDisk.emplace(4096);
	});
	fullDisk.reset();

	EXPECT_EQ(result.restored.error, "配置恢复失败\n\n无法复制: 素材/大.mp4");
	expectNoTrace();
}

TEST_F(ConfigPackage, AStopAtAnyStepBeforeTheRestoreLeavesNoTrace)
{
	for (const char *step : {"准备下载", "下载完成", "解压完成", "检查通过", "开始恢复"}) {
		SCOPED_TRACE(step);
		bool stopped = false;
		// It is not handed to restore(); being alive in this scope is enough for it to take
		// effect.
		const StopCondition stop([&stopped] { return stopped; });
		// The |= keeps the stop in force when later status texts arrive.
		const auto status = [&](const QString &text) { stopped |= text.startsWith(step); };
		EXPECT_FALSE(restore(goodUrl, "包", status).restored.success);
		expectNoTrace();
	}
	EXPECT_FALSE(log.contains("解压超时"));
}

TEST(ConfigDirectory, IsFoundByItsMetadataOrGuessed)
{
	// Metadata is searched for from the top down to three folders deep and wins over a folder that
	// merely holds scenes. At four deep it is not found, so the second row gives /b/2/3 but the
	// third /a. Without either, the chain of lone folders is followed to its end.
	const std::pair<QStringList, QString> cases[] = {
		{{"metadata.json", "a/metadata.json"}, ""},
		{{"a/scenes/x", "b/2/3/metadata.json"}, "/b/2/3"},
		{{"a/scenes/x", "b/2/3/4/metadata.json"}, "/a"},
		{{"1/2/3/4/5/metadata.json"}, "/1/2/3/4/5"},
		{{"a/b/readme.txt"}, "/a/b"},
	};
	for (const auto &[files, expected] : cases) {
		const TestFolder folder;
		for (const QString &file : files)
			putFile(folder / file, "");
		EXPECT_EQ(findConfigDirectory(folder.path()), folder.path() + expected);
	}
}

} // namespace
} // namespace quelvar::test
