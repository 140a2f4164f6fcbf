/*
 * Installs, updates and removes plug-in packages in a scratch OBS folder and checks that nothing
 * but the plug-in's own files is touched. A fresh install opens a package and copies it directly;
 * an update is staged and left to a script, which a launcher passed in by the test starts or only
 * pretends to start. An uninstall is also a script, built from a manifest. Installing does not
 * enter the plug-in in the record, so tests that need one call recordPluginInstall and take the
 * manifest back with find. Many end by checking that only OBS's files and the ZIP remain.
 */
#include "assets/plugin-test.hpp"
#include "assets/plugins/plugin-scripts.hpp"
#include "common/files.hpp"
#include "support/test-files.hpp"
#include "support/zip-builder.hpp"

#include <QDir>
#include <QJsonArray>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QStorageInfo>

namespace quelvar::test {
namespace {

using testing::IsEmpty;

// Gives no name, so the one handed to open() is used.
const QByteArray manifest = R"({"plugin_id": "p", "dlls": ["p.so"]})";

class PluginPackages : public PluginTest {
protected:
	QString zipOf(const QList<ZipEntry> &entries) const
	{
		// The path is the same each time, so a new package replaces the last one.
		// expectOnlyObsAndTheZip relies on it.
		return putFile(folder / "下载/p.zip", buildZip(entries));
	}

	// Keeps the manifest in plugin even when the package is refused. Copying is tried only after
	// open() has succeeded, and the message of whichever step failed is returned.
	Outcome install(const QString &zip)
	{
		PluginPackage package(zip);
		const Outcome opened = package.open(obs, "备用名");
		plugin = package.manifest();
		return opened.ok ? package.copyInto(obs) : opened;
	}

	// Runs the real script, but for its waiting and its start of OBS.
	void uninstall() const
	{
		using namespace platform::script;
		platform::Script steps = uninstallSteps(plugin, obs);
		// The steps taken out wait for OBS to end, start it again or wait for a key, which would
		// block the test. The deletions are really carried out by sh.
		std::erase_if(steps, [](const platform::ScriptStep &step) {
			return holds_alternative<WaitForObs>(step) || holds_alternative<StartProgram>(step) ||
			       holds_alternative<WaitForKey>(step);
		});
		ASSERT_EQ(QProcess::execute("sh", {writeScript("uninstall", steps)}), 0);
	}

	// Lists the whole scratch folder, so a stray file anywhere in it is found. Files that a test
	// put there itself must be removed before the call.
	void expectOnlyObsAndTheZip() const
	{
		QStringList expected = {"下载/p.zip"};
		for (const QString &file : shipped) {
			expected.append("直播 100%/obs/" + file);
			EXPECT_EQ(contentsOf(obs.root + '/' + file), "OBS's own");
		}
		QStringList found = filesBelow(folder.path());
		// May or may not exist, depending on what has run before, and belongs to no plug-in.
		found.removeOne("global.ini");
		EXPECT_EQ(found, expected);
	}

	PluginManifest plugin;
};

TEST_F(PluginPackages, InstallsFromAnInnerFolderAndPassesOverAMissingDll)
{
	// A file in the data folder named after the plug-in may be replaced, unlike a module in the
	// shared plug-in folder.
	putFile(obs.pluginData("p") + "/en.ini", "old");
	// All paths count from the folder that holds plugin.json, here "in". none.so is listed but
	// absent, which gives a warning and no failure as long as another module can be installed.
	ASSERT_TRUE(install(zipOf({{"in/plugin.json", R"({"plugin_id": "p", "dlls": ["none.so", "p.so"]})"},
				   {"in/p.so", "code"},
				   {"in/unlisted.so"},
				   {"in/data/.hidden"},
				   {"in/data/obs-plugins/p/en.ini", "new"}}))
			    .ok);

	EXPECT_EQ(plugin.name, "备用名");
	EXPECT_EQ(contentsOf(obs.pluginFile("p.so")), "code");
	EXPECT_EQ(contentsOf(obs.pluginData("p") + "/en.ini"), "new");
	EXPECT_TRUE(log.contains("warning: [素材库] DLL 文件不存在"));
	// The data folder goes as a whole, because the package has brought a file into it.
	uninstall();
	expectOnlyObsAndTheZip();
}

TEST_F(PluginPackages, ABrokenOrHostileOneChangesNothing)
{
	// Varies the manifest while the files stay the same. The package does contain obs-ffmpeg.so,
	// so it is not refused merely because the file is missing.
	const auto with = [](const char *json) {
		return QList<ZipEntry>{{"plugin.json", json}, {"p.so"}, {"obs-ffmpeg.so"}};
	};
	// Varies one extra file beside a manifest that is in order.
	const auto beside = [](const ZipEntry &entry) {
		return QList<ZipEntry>{{"plugin.json", manifest}, {"p.so"}, entry};
	};
	// Each package is paired with a part of the message it must give. Paths that climb out already
	// stop the extraction; the others are refused by the manifest or by the data they bring. In
	// the last one data/libobs is only claimed and data/ın is also brought, and the message names
	// the latter.
	const std::pair<QList<ZipEntry>, QString> cases[] = {
		{beside({"../escaped"}), "ZIP 解压失败"},
		{beside({"data\\..\\..\\escaped"}), "ZIP 解压失败"},
		{beside({(folder / "escaped").toUtf8()}), "ZIP 解压失败"},
		{{{"in/plugin.json", manifest}, {"in/deeper/p.so"}}, "未找到 plugin.json"},
		{with("{"), "plugin.json 解析错误"},
		{with(R"({"plugin_id": 7, "dlls": ["p.so"]})"), "缺少 plugin_id"},
		{with(R"({"plugin_id": "..", "dlls": ["p.so"]})"), "plugin_id 不可用"},
		{with(R"({"plugin_id": "obs-ffmpeg", "dlls": ["p.so"]})"), "plugin_id 不可用"},
		{with(R"({"plugin_id": "p", "dlls": "p.so"})"), "dlls 列表为空"},
		{with(R"({"plugin_id": "p", "dlls": ["none.so", "../p.zip", "obs-ffmpeg.so", 7]})"),
		 "没有可安装的 DLL"},
		{with(R"json({"plugin_id": "a'; rm -r . & $(b)", "dlls": ["p.so"]})json"), "plugin_id 不可用"},
		// What NTFS takes for OBS's own, and its short names.
		{with(R"({"plugin_id": "wın-capture", "dlls": ["p.so"]})"), "plugin_id 不可用"},
		{{{"plugin.json", R"({"plugin_id": "p", "dlls": ["wın-capture.so", "OBS-FF~1.SO"]})"},
		  {"wın-capture.so"},
		  {"OBS-FF~1.SO"}},
		 "没有可安装的 DLL"},
		// This module's own id, module and data folder: its services, and what an uninstall would delete.
		{with(R"({"plugin_id": "Quelvar", "dlls": ["p.so"]})"), "插件包声明的 Quelvar 属于本插件"},
		{with(R"({"plugin_id": "p", "dlls": ["p.so", "quelvar.so"]})"), "插件包声明的 quelvar.so 属于本插件"},
		{with(R"({"plugin_id": "p", "dlls": ["p.so"], "data_folders": ["data\\obs-plugins\\quelvar"]})"),
		 "插件包声明的 data/obs-plugins/quelvar 属于本插件"},
		{beside({"data/obs-plugins/quelvar/services.ini", "replaced"}),
		 "data/obs-plugins/quelvar 不属于此插件"},
		{beside({"data/libobs/default.effect", "replaced"}), "data/libobs 不属于此插件"},
		{beside({"data/obs-plugins/obs-ffmpeg/en.ini", "replaced"}),
		 "data/obs-plugins/obs-ffmpeg 不属于此插件"},
		{{{"plugin.json",
		   R"({"plugin_id": "p", "dlls": ["p.so"], "data_folders": ["data/libobs", "data/ın"]})"},
		  {"p.so"},
		  {"data/obs-plugins/p/en.ini"},
		  {"data/ın/a"}},
		 "data/ın 不属于此插件"},
	};
	for (const auto &[entries, message] : cases) {
		const Outcome outcome = install(zipOf(entries));
		EXPECT_FALSE(outcome.ok);
		EXPECT_THAT(outcome.message, HasText(message));
		// Checked after each package, so that one case cannot hide what another has left behind.
		expectOnlyObsAndTheZip();
	}
	EXPECT_EQ(install(folder / "none.zip").message, "插件压缩包不存在或已损坏。");
}

// Claims to OBS's files are dropped without failing the installation, since p.so remains to be
// installed. The later uninstall must then leave those files alone.
TEST_F(PluginPackages, AGreedyManifestTakesNothingOfObsWithIt)
{
	ASSERT_TRUE(install(zipOf({{"plugin.json", R"json({"plugin_id": "a-b", "name": "a'; rm -r . & $(b)'\nrm -r .",
					"dlls": ["p.so", "obs-ffmpeg.so", "../../bin/64bit/obs", "*"],
					"data_folders": ["data", "data/obs-plugins", "data\\libobs", "data/obs-studio/", "bin",
						"data/obs-plugins/obs-ffmpeg", "data/../../../下载", ""]})json"},
				   {"p.so"},
				   {"obs-ffmpeg.so", "replaced"}}))
			    .ok);
	// If the quote and the line break in the name got into the script as commands, "rm -r ." would
	// now delete OBS's files and the last check would fail.
	QDir::setCurrent(obs.root);
	uninstall();
	expectOnlyObsAndTheZip();
}

// Without a record that names it, an existing module counts as someone else's. The installation is
// refused as a whole, so p.so is not copied either.
TEST_F(PluginPackages, AFreshInstallReplacesNoFileInThePluginFolder)
{
	putFile(obs.pluginFile("shared.so"), "another plug-in's");
	const QString zip = zipOf({{"plugin.json", R"({"plugin_id": "p", "dlls": ["p.so", "shared.so"]})"},
				   {"p.so"},
				   {"shared.so", "this plug-in's"}});
	EXPECT_EQ(install(zip).message, "OBS 的插件目录中已有文件 shared.so，它不属于此插件。\n"
					"为免覆盖其他插件或 OBS 的文件，没有安装任何文件。");
	EXPECT_EQ(contentsOf(obs.pluginFile("shared.so")), "another plug-in's");
	QFile::remove(obs.pluginFile("shared.so"));
	expectOnlyObsAndTheZip();
}

// Nor may it claim another plug-in's data folder, which its uninstall would delete whole.
TEST_F(PluginPackages, NeitherAnInstallNorAnUpdateFillsAnotherPluginsDataFolder)
{
	const QString others = obs.pluginData("other") + "/en.ini";
	putFile(others, "not this plug-in's");
	const QString refusal = "OBS 中已有目录 data/obs-plugins/other，它不属于此插件。\n"
				"为免覆盖其他插件或 OBS 的文件，没有安装任何文件。";
	const QString zip = zipOf({{"plugin.json", R"({"plugin_id": "p", "dlls": ["p.so"],
					"data_folders": ["data/obs-plugins/other"]})"},
				   {"p.so"},
				   {"data/obs-plugins/other/en.ini", "this plug-in's"}});
	// First as a fresh install, then as an update of a recorded plug-in, with the same refusal
	// both times.
	EXPECT_EQ(install(zip).message, refusal);

	// The record owns p.so but no data folder, so the module may be replaced and the folder of the
	// other plug-in may not.
	installed.recordPluginInstall({"p", "旧", {"p.so"}, {}});
	putFile(obs.pluginFile("p.so"), "before");
	PluginPackage package(zip);
	ASSERT_TRUE(package.open(obs, "新").ok);
	EXPECT_EQ(startOverwrite(package, "p.zip", installed, [](const QString &) { return true; }).message, refusal);
	EXPECT_EQ(contentsOf(others), "not this plug-in's");
	// The refused update has not added the folder to the record.
	EXPECT_EQ(savedRecords()["p"].toObject().value("data_folders"), QJsonValue(QJsonArray()));
}

// A record claims only what the package brought: a manifest may name another plug-in's files, or those of an OBS
// newer than the list of its own.
TEST_F(PluginPackages, AnUninstallRemovesOnlyWhatThePackageBrought)
{
	// The folder named after the plug-in was there before, and the package brought nothing into it.
	const QStringList others = {obs.pluginFile("other.so"), obs.pluginFile("obs-newer.so"),
				    obs.pluginData("other") + "/en.ini", obs.pluginData("p") + "/mine.ini"};
	for (const QString &file : others)
		putFile(file, "not this plug-in's");
	// The manifest claims three things that are missing from the package: other.so, obs-newer.so
	// and a data folder. Only p.so is brought.
	ASSERT_TRUE(install(zipOf({{"plugin.json", R"({"plugin_id": "p", "dlls": ["p.so", "other.so", "obs-newer.so"],
					"data_folders": ["data/obs-plugins/other"]})"},
				   {"p.so"}}))
			    .ok);
	installed.recordPluginInstall(plugin);
	// The uninstall has to work from the record, as it does in use, and no longer from the
	// manifest of the package.
	plugin = *installed.find("p", {});
	uninstall();
	for (const QString &file : others) {
		EXPECT_EQ(contentsOf(file), "not this plug-in's") << file.toStdString();
		QFile::remove(file);
	}
	QDir(obs.pluginData("other")).removeRecursively();
	QDir(obs.pluginData("p")).removeRecursively();
	expectOnlyObsAndTheZip();
}

// Where OBS looks for a module's data, also when the module is named otherwise than the plug-in.
TEST_F(PluginPackages, TheDataFolderOfEachModuleIsItsOwn)
{
	// The manifest lists no data folder and the id is "hello". The folder is accepted because it
	// bears the name of the module hello-plugin.so, and the uninstall must find it again.
	ASSERT_TRUE(install(zipOf({{"plugin.json", R"({"plugin_id": "hello", "dlls": ["hello-plugin.so"]})"},
				   {"hello-plugin.so"},
				   {"data/obs-plugins/hello-plugin/version.txt", "1"}}))
			    .ok);
	EXPECT_EQ(contentsOf(obs.pluginData("hello-plugin") + "/version.txt"), "1");
	installed.recordPluginInstall(plugin);
	plugin = *installed.find("hello", {});
	uninstall();
	expectOnlyObsAndTheZip();
}

// Should the script fail to delete a file or a data folder, the uninstall can be tried again.
TEST_F(PluginPackages, TheRecordOfAnUninstalledPluginGoesWithItsModulesAndData)
{
	ASSERT_TRUE(install(zipOf({{"plugin.json", R"({"plugin_id": "p", "dlls": ["p.so", "q.so"]})"},
				   {"p.so"},
				   {"q.so"},
				   {"data/obs-plugins/p/en.ini"}}))
			    .ok);
	installed.recordPluginInstall(plugin);
	// The launcher reports success without running the script, as if the script had started and
	// then deleted nothing.
	ASSERT_TRUE(startUninstall(*installed.find("p", {}), installed, [](const QString &) { return true; }).ok);
	QFile::remove(QDir::temp().filePath("uninstall_p.sh"));
	// One of two modules is gone. The other still exists, so load() must keep the record.
	QFile::remove(obs.pluginFile("p.so"));
	installed.load();
	ASSERT_TRUE(installed.isPluginInstalled("p"));

	// The modules went, but the data folder could not.
	QFile::remove(obs.pluginFile("q.so"));
	installed.load();
	ASSERT_TRUE(installed.isPluginInstalled("p"));
	// With no module left, the remaining data folder alone keeps the record, so that it can still
	// be deleted.
	EXPECT_EQ(installed.find("p", {})->dataFolders, QStringList{"data/obs-plugins/p"});

	plugin = *installed.find("p", {});
	uninstall();
	// Only now are the modules and the data folder gone, and load() drops the record.
	installed.load();
	EXPECT_EQ(savedSetting("InstalledPlugins"), "{}");
	expectOnlyObsAndTheZip();
}

TEST_F(PluginPackages, AnUpdateReplacesOnlyTheModulesOfItsOwnRecord)
{
	// The record owns p.so and old.so. shared.so lies in the same folder but is not in the record,
	// so the update may not replace it.
	installed.recordPluginInstall({"p", "旧", {"p.so", "old.so"}, {}});
	for (const char *file : {"p.so", "old.so", "shared.so"})
		putFile(obs.pluginFile(file), "before");
	const QString before = savedSetting("InstalledPlugins");
	// Builds the same package each time, so the two calls differ only in whether shared.so is in
	// the way.
	const auto update = [this] {
		PluginPackage package(zipOf({{"plugin.json", R"({"plugin_id": "p", "dlls": ["p.so", "shared.so"]})"},
					     {"p.so", "new"},
					     {"shared.so", "new"}}));
		EXPECT_TRUE(package.open(obs, "新").ok);
		return startOverwrite(package, "p.zip", installed, [](const QString &) { return true; });
	};

	EXPECT_EQ(update().message, "OBS 的插件目录中已有文件 shared.so，它不属于此插件。\n"
				    "为免覆盖其他插件或 OBS 的文件，没有安装任何文件。");
	EXPECT_EQ(savedSetting("InstalledPlugins"), before);
	// The refusal comes before the script is written.
	EXPECT_FALSE(QFileInfo::exists(QDir::temp().filePath("install_plugin_p.sh")));

	// What the earlier version put in place stays after the update, and so stays the plug-in's.
	QFile::remove(obs.pluginFile("shared.so"));
	ASSERT_TRUE(update().ok);
	// The modules of the new version come first, followed by those that only the old record named.
	// Without old.so in the list, an uninstall would leave that file behind.
	EXPECT_EQ(savedRecords()["p"].toObject().value("dlls"),
		  QJsonValue(QJsonArray({"p.so", "shared.so", "old.so"})));
	QFile::remove(QDir::temp().filePath("install_plugin_p.sh"));
}

// As on Windows a file stays that another program holds.
TEST_F(PluginPackages, AnInstallThatCannotBeTakenBackWholeSaysWhatIsLeft)
{
	const QString data = obs.data();
	// Then nothing can be removed from the folder, but more can be added to it.
	if (QProcess::execute("chattr", {"+a", data}) != 0)
		GTEST_SKIP() << "The file system cannot make a folder append-only.";
	// Has to run on every way out of the test, since the scratch folder cannot be deleted while
	// the attribute is set.
	const auto unlock = qScopeGuard([&data] { QProcess::execute("chattr", {"-a", data}); });
	// The small file in data/p fits within the limit of 1000 bytes set below, but the 2000 bytes
	// of b.bin do not. So the copy fails when data/p already exists.
	PluginPackage package(
		zipOf({{"plugin.json", R"({"plugin_id": "p", "dlls": ["p.so"], "data_folders": ["data/p"]})"},
		       {"p.so"},
		       {"data/p/x.ini"},
		       {"data/obs-plugins/p/b.bin", QByteArray(2000, 'b')}}));
	ASSERT_TRUE(package.open(obs, "名").ok);
	{
		const FullDisk fullDisk(1000);
		// Only entries directly in data are held by the attribute. p.so lies elsewhere and is
		// taken back, so the message names data/p alone.
		EXPECT_EQ(package.copyInto(obs).message,
			  "data 目录复制失败。\n\n本次安装未能完全撤销，以下文件或目录仍留在 OBS 中，请手动删除：\n" +
				  obs.root + "/data/p");
	}
	EXPECT_TRUE(log.contains("无法完全撤销本次安装复制的文件: " + obs.root + "/data/p"));
	EXPECT_FALSE(QFileInfo::exists(obs.pluginFile("p.so")));
}

// A failed copy must restore the earlier state, including the old contents of files it has
// replaced and the absence of folders it has created.
TEST_F(PluginPackages, ReportsALackOfSpaceAndAFailedCopy)
{
	putFile(obs.pluginData("p") + "/a.ini", "old");
	const QString zip =
		zipOf({{"plugin.json", R"({"plugin_id": "p", "dlls": ["p.so"], "data_folders": ["data/p"]})"},
		       {"p.so", "code"},
		       {"data/p/new/x.ini"},
		       {"data/obs-plugins/p/a.ini", "new"},
		       {"data/obs-plugins/p/b.bin", QByteArray(2000, 'b')}});
	PluginPackage package(zip);
	ASSERT_TRUE(package.open(obs, "名").ok);
	// Taken after open(), so that only the effects of copyInto are compared.
	const QStringList before = filesBelow(folder.path());
	{
		const FullDisk fullDisk(1000);
		// b.bin needs 2000 bytes and the limit is 1000. The message says nothing of leftovers
		// because everything could be taken back.
		EXPECT_EQ(package.copyInto(obs).message, "data 目录复制失败。");
	}
	EXPECT_EQ(filesBelow(folder.path()), before);
	EXPECT_EQ(contentsOf(obs.pluginData("p") + "/a.ini"), "old");
	EXPECT_FALSE(QFileInfo::exists(obs.root + "/data/p"));
	EXPECT_TRUE(log.contains("已撤销本次安装复制的文件"));

	// A sparse file, which takes no room.
	ASSERT_TRUE(QFile::resize(zip, std::filesystem::space(obs.root.toStdString()).free / 2));
	// The ZIP now has half the size of the free space, and that is already too much. The
	// installation stops with this message whatever the file contains.
	EXPECT_THAT(install(zip).message, HasText("磁盘空间不足"));
}

TEST_F(PluginPackages, AnOverwriteIsStagedFromAnotherDrive)
{
	// On Linux /dev/shm is a file system in memory. A file cannot be renamed from one file system
	// to another, so staging has to copy; the next line makes sure that the two really differ.
	const QTemporaryDir otherDrive("/dev/shm/packages");
	ASSERT_NE(QStorageInfo(otherDrive.path()), QStorageInfo(QDir::temp()));
	const QString staging = QDir::temp().filePath("obs_plugin_staging/p");
	// A leftover of an earlier staging, which would be installed along with the new files if it
	// were not cleared away.
	putFile(staging + "/stale.so", {});
	PluginPackage package(
		putFile(otherDrive.filePath("p.zip"),
			buildZip({{"plugin.json", manifest}, {"p.so", "new"}, {"data/obs-plugins/p/a"}})));
	ASSERT_TRUE(package.open(obs, "新").ok);

	// The launcher looks into the script at the moment it would be started, when it has to be
	// complete.
	ASSERT_TRUE(startOverwrite(package, "p.zip", installed, [](const QString &script) {
			    return script.endsWith("/install_plugin_p.sh") &&
				   contentsOf(script).contains("/p/data/obs-plugins/p");
		    }).ok);
	EXPECT_EQ(filesBelow(staging), QStringList({"data/obs-plugins/p/a", "p.so", "plugin.json"}));
	EXPECT_EQ(savedRecords()["p"].toObject()["server_asset_name"], "p.zip");
}

// An update or uninstall that never starts must leave the record as it was, whichever step fails:
// the launch, the writing of the script or the staging.
TEST_F(PluginPackages, TheRecordStaysWhenNoScriptRuns)
{
	const PluginManifest old = {"p", "旧", {"p.so"}, {}};
	installed.recordPluginInstall(old);
	const QString before = savedSetting("InstalledPlugins");
	const ScriptLauncher failing = [](const QString &) { return false; };
	const auto overwrite = [&] {
		PluginPackage package(zipOf({{"plugin.json", manifest}, {"p.so"}}));
		EXPECT_TRUE(package.open(obs, "新").ok);
		return startOverwrite(package, "p.zip", installed, failing).message;
	};

	EXPECT_EQ(overwrite(), "无法启动安装脚本。");
	EXPECT_EQ(startUninstall(old, installed, failing).message, "无法启动卸载脚本。");

	// A folder with the name of the script prevents the file from being created.
	QDir::temp().mkdir("install_plugin_p.sh");
	QDir::temp().mkdir("uninstall_p.sh");
	EXPECT_EQ(overwrite(), "无法创建安装脚本。");
	EXPECT_EQ(startUninstall(old, installed, failing).message, "无法创建卸载脚本。");
	// The pattern also covers the uninstall script, so neither scripts nor staged files remain
	// after the failures.
	EXPECT_THAT(filesBelow(QDir::tempPath()).filter(QRegularExpression("staging|install")), IsEmpty());

	// A plain file takes the place of the staging folder, so no folder can be made below it. rmdir
	// removes only an empty folder, so the earlier failures must have left nothing in it.
	QDir::temp().rmdir("obs_plugin_staging");
	putFile(QDir::temp().filePath("obs_plugin_staging"), {});
	EXPECT_EQ(overwrite(), "无法暂存插件文件。");
	EXPECT_EQ(savedSetting("InstalledPlugins"), before);
	expectOnlyObsAndTheZip();
}

} // namespace
} // namespace quelvar::test
