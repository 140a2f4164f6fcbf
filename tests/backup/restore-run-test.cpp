#include "backup/backup-manager.hpp"
#include "support/font-builder.hpp"
#include "support/log-capture.hpp"
#include "support/obs-home.hpp"
#include "support/qt.hpp"

namespace quelvar::test {
namespace {

using testing::ElementsAre;

struct RestoreRun : testing::Test {
	QString put(const QString &entry, const QByteArray &contents) const
	{
		return putFile(backup + entry, contents);
	}

	RestoreResult run()
	{
		return BackupManager::restoreBackup(backup,
						    [this](int percent, const QString &) { percents.append(percent); });
	}

	void expectFailureNaming(const QString &file)
	{
		const RestoreResult result = run();
		EXPECT_FALSE(result.success);
		EXPECT_THAT(result.error, HasText(file));
		EXPECT_THAT(filesBelow(home.config), ElementsAre());
	}

	LogCapture log;
	ObsHome home;
	const QString backup = home.folder / "搬来的/";
	QList<int> percents;
};

TEST_F(RestoreRun, ABackupFromWindowsGoesInBesideWhatExists)
{
	put("配置/主播/basic.ini", "\xEF\xBB\xBF[General]\r\nName=主播\r\n\r\n[Video]\r\nBaseCX=1920\r\n");
	put("配置/主播/service.json", "key");
	put("场景/晚间.v2.json", R"({"name": "晚间", "sources": [{"settings": {"file": "D:/旧/素材\\媒体\\a.png"}}]})");
	put("素材/字体/kai.TTF", QByteArray::fromStdString(workingFont({{u"Restored"}})));
	put("素材/字体/licence.txt", "");
	put("profiles/ignored/basic.ini", "");
	put("scenes/ignored.json", "{}");
	put("global.ini", "[Locations]\nProfiles=D:\\旧");
	const QStringList existing = {"global.ini", "user.ini", "basic/profiles/主播/basic.ini",
				      "basic/scenes/晚间.v2.json"};
	for (const QString &file : existing)
		putFile(home.config + '/' + file, file.toUtf8());
	putFile(home.config + "/user.ini.backup", "stale");

	const RestoreResult result = run();
	ASSERT_TRUE(result.success);
	EXPECT_EQ(result.pathsFixed, 1);
	EXPECT_EQ(result.fontsInstalled, 1);
	EXPECT_THAT(percents, ElementsAre(10, 20, 40, 50, 60, 70, 75, 90, 100));

	const QString profile = "basic/profiles/" + dated("主播");
	const QString collection = "basic/scenes/" + dated("晚间.v2") + ".json";
	const QStringList added = {profile + "/basic.ini", profile + "/service.json", collection, "global.ini.backup",
				   "user.ini.backup"};
	EXPECT_THAT(filesBelow(home.config), testing::UnorderedElementsAreArray(existing + added));
	for (const QString &file : existing)
		EXPECT_EQ(contentsOf(home.config + '/' + file), file.toUtf8());
	EXPECT_EQ(contentsOf(home.config + "/user.ini.backup"), "user.ini");
	EXPECT_THAT(filesBelow(home.fonts), ElementsAre("kai.TTF"));

	EXPECT_EQ(QString(contentsOf(backup + "global.ini")), "[Locations]\r\nProfiles=" + home.config + "\r\n");
	EXPECT_EQ(contentsOf(home.config + '/' + profile + "/basic.ini"),
		  ("[General]\r\nName=" + dated("主播") + "\r\n\r\n[Video]\r\nBaseCX=1920\r\n").toUtf8());
	EXPECT_EQ(QString(contentsOf(home.config + '/' + collection)), QString(R"({
    "name": "%1",
    "sources": [
        {
            "settings": {
                "file": "%2素材/媒体/a.png"
            }
        }
    ]
}
)")
									       .arg(dated("晚间.v2"), backup));
}

TEST_F(RestoreRun, TheLegacyLayoutIsRestoredAndOddFilesAreKeptAsTheyAre)
{
	put("profiles/bare/service.json", "");
	put("scenes/a.JSON", "{}");
	put("scenes/b.json", "[1]");
	put("scenes/c.json", "{ cut off");
	put("scenes/c.json.bak", "{}");
	put("assets/fonts/old.otf", QByteArray::fromStdString(workingFont({{u"Legacy"}})));
	putFile(home.config + "/global.ini", "");

	EXPECT_EQ(run().fontsInstalled, 1);
	EXPECT_THAT(percents, ElementsAre(10, 20, 40, 43, 46, 50, 60, 70, 75, 90, 100));
	EXPECT_EQ(contentsOf(home.profiles + "/bare/basic.ini"), "[General]\r\nName=bare\r\n");
	EXPECT_THAT(filesBelow(home.scenes), ElementsAre("a.json", "b.json", "c.json"));
	EXPECT_EQ(contentsOf(home.scenes + "/b.json"), "[1]");
	EXPECT_EQ(contentsOf(home.scenes + "/c.json"), "{ cut off");
	EXPECT_FALSE(QFile::exists(home.config + "/global.ini.backup"));
}

TEST_F(RestoreRun, AnUnreadableFileIsNamedAndLeavesNothingBehind)
{
	expectFailureNaming("搬来的");
	expectFailureNaming(makeUnreadable(backup + "场景/晚间.json"));
	put("配置/主播/basic.ini", "[General]");
	expectFailureNaming(makeUnreadable(backup + "配置/主播/service.json"));
}

TEST_F(RestoreRun, AFullDiskIsReportedAndLeavesNothingBehind)
{
	put("场景/晚间.json", "{}");
	{
		const FullDisk fullDisk(10);
		expectFailureNaming("晚间.json");
	}
	// It can be copied, but not written again with its name.
	put("配置/主播/basic.ini", "[General]");
	const FullDisk fullDisk(10);
	expectFailureNaming("主播/basic.ini");
}

TEST_F(RestoreRun, AnExceptionIsAFailure)
{
	const RestoreResult result = BackupManager::restoreBackup(backup, [](int, const QString &) { throw 1; });
	EXPECT_FALSE(result.success);
	EXPECT_EQ(result.error, "恢复过程中发生异常");
}

} // namespace
} // namespace quelvar::test
