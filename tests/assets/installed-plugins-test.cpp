/*
 * Pins down which plug-in and data folder names may be used, then how the stored record of
 * installed plug-ins is loaded, extended and queried. The record is JSON text in the
 * InstalledPlugins setting, which the tests fill either by hand, followed by load(), or through
 * recordPluginInstall. Matching files are put into a scratch OBS folder, because the answers
 * depend on the files as much as on the record. The outcome is read back with savedRecords or
 * savedSetting.
 */
#include "assets/plugin-test.hpp"
#include "common/settings-store.hpp"

#include <QDateTime>
#include <QJsonArray>

namespace quelvar::test {
namespace {

using PluginRecord = PluginTest;

TEST(PluginNames, NoSpellingReachesWhatIsNotThePlugins)
{
	// A name may begin with one of OBS's own: "obs-ffmpeg-extra.dll" passes, while "obs-ffmpeg"
	// below is refused.
	for (const char *name : {"move-transition", "obs-ffmpeg-extra.dll", "Beauty_Cam-2.1.dll"})
		EXPECT_TRUE(isUsablePluginName(name)) << name;
	// Besides characters with a meaning in paths, wildcards or scripts, this covers other
	// spellings of a taken name: "OBS-FFMPEG.DLL", "obs-ffmpeg.dll." and "OBS-FF~1.DLL" can all
	// reach OBS's module on Windows, which ignores case and trailing dots and may give files short
	// names.
	for (const char *name : {"",
				 "插件 a&b^c (1).dll",
				 "a b.dll",
				 "wın-capture.dll", // NTFS takes "ı" for "I"; Qt's case folding does not.
				 "ｗin-capture.dll",
				 "nightly-build~1",
				 ".",
				 "..",
				 ".. ",
				 "a/b",
				 "a\\b",
				 "c:a",
				 "*.dll",
				 "a?",
				 "a\"b",
				 "a<",
				 "a|b",
				 "%PATH%",
				 "a\nb",
				 "NUL",
				 "obs-ffmpeg",
				 "OBS-FFMPEG.DLL",
				 "obs-ffmpeg.pdb",
				 "obs-ffmpeg.dll.",
				 "OBS-FF~1.DLL",
				 "libcef.dll",
				 "locales",
				 "quelvar", // This module's own.
				 "Quelvar.dll",
				 "quelvar.pdb"})
		EXPECT_FALSE(isUsablePluginName(name)) << name;

	// Only the place directly under data is reserved for libobs, so a folder of that name deeper
	// inside a plug-in's own data is accepted.
	for (const char *folder : {"data/obs-plugins/mine", "data/obs-plugins/mine/libobs", "data/mine"})
		EXPECT_TRUE(isUsableDataFolder(folder)) << folder;
	// A folder must lie below data and may be neither a shared parent such as data/obs-plugins nor
	// inside a folder of OBS or of this module. Case, trailing dots or spaces and a final slash do
	// not change that.
	for (const char *folder : {"",
				   "data",
				   "data/",
				   "data/.",
				   "data/..",
				   "data/a/../libobs",
				   "/data/a",
				   "bin/64bit",
				   "data/obs-plugins",
				   "data/OBS-Plugins",
				   "data/obs-plugins/",
				   "data/obs-plugins. ",
				   "data/obs-plugins/ ",
				   "data/OBS-PL~1",
				   "data/LibOBS",
				   "data/libobs./a",
				   "data/obs-studio/themes",
				   "data/obs-scripting ",
				   "data/obs-plugins/Win-Capture/locale",
				   "data/obs-plugins/wın-capture",
				   "data/obs-plugins/QUELVAR",
				   "data/美颜"})
		EXPECT_FALSE(isUsableDataFolder(folder)) << folder;
}

TEST_F(PluginRecord, LoadingDropsWhatIsGoneOrWasNeverAPlugins)
{
	// The names of records written before are not held to the plain names that a package must use.
	for (const char *file : {"kept.so", "美颜.so", "beauty cam.so", "wın-capture.so", "quelvar.so"})
		putFile(obs.pluginFile(file), {});
	// "kept" lists an empty name, a missing file and one that exists, and the one that exists is
	// enough to keep the record. "odd" is a number where an object belongs.
	SettingsStore().setText("InstalledPlugins", R"({
		"kept": {"dlls": ["", "gone.so", "kept.so"], "server_asset_name": "a.zip"}, "gone": {"dlls": ["gone.so"]},
		"meiyan": {"dlls": ["美颜.so"], "data_folders": ["data/obs-plugins/美颜"]}, "美 颜": {"dlls": ["beauty cam.so"]},
		"own": {"dlls": ["obs-ffmpeg.so"]}, "folded": {"dlls": ["wın-capture.so"]},
		"climbing": {"dlls": ["../../bin/64bit/obs"]}, "empty": {"dlls": []}, "odd": 7,
		"quelvar": {"dlls": ["quelvar.so"], "data_folders": ["data/obs-plugins/quelvar"]}})");
	installed.load();
	// QJsonObject gives its keys sorted, so the expected order is not the order of the text above.
	EXPECT_EQ(savedRecords().keys(), QStringList({"kept", "meiyan", "美 颜"}));
	EXPECT_EQ(savedRecords()["kept"].toObject()["server_asset_name"], "a.zip");
	for (const char *id : {"kept", "meiyan", "美 颜"})
		EXPECT_TRUE(installed.isPluginInstalled(id)) << id;
	// The same folder would be refused in a package, as "data/美颜" is in the test above, but an
	// existing record keeps it.
	const std::optional<PluginManifest> meiyan = installed.find("meiyan", {});
	ASSERT_TRUE(meiyan);
	EXPECT_EQ(meiyan->usableDataFolders(), QStringList{"data/obs-plugins/美颜"});

	EXPECT_TRUE(log.contains("插件 gone 的 DLL 已不存在，清理安装记录"));
	// Names that are all unusable are logged differently from a missing or empty list, which
	// follows.
	for (const char *id : {"own", "folded", "climbing", "quelvar"})
		EXPECT_TRUE(log.contains(QString("插件 %1 的安装记录中没有可用的 DLL 名称，清理安装记录").arg(id)))
			<< id;
	for (const char *id : {"empty", "odd"})
		EXPECT_TRUE(log.contains(QString("插件 %1 的安装记录中没有 DLL，清理安装记录").arg(id))) << id;
	QFile::remove(obs.pluginFile("美颜.so"));
	QFile::remove(obs.pluginFile("beauty cam.so"));

	QFile::remove(obs.pluginFile("kept.so"));
	// The record still names kept.so here; the answer is already no because the file is gone. Only
	// the next load() removes the entry.
	EXPECT_FALSE(installed.isPluginInstalled("kept"));
	installed.load();
	EXPECT_EQ(savedSetting("InstalledPlugins"), "{}");
}

// It may hold every other plug-in's record, which would be lost, and their files left behind by an uninstall.
TEST_F(PluginRecord, AnUnreadableOneIsNeverWrittenOver)
{
	// The first text is valid JSON but no object, the second is cut off in the middle. Both count
	// as damaged.
	for (const QByteArray &damaged : {QByteArray("[1]"), QByteArray(R"({"other": {"dlls": ["other.so"]}, "b)")}) {
		SettingsStore().setText("InstalledPlugins", damaged);
		putFile(obs.pluginFile("byhand.so"), {});
		putFile(obs.pluginFile("new.so"), {});
		installed.load();
		EXPECT_TRUE(installed.isDamaged());
		// Plug-ins can still be found by their files while the record is unreadable.
		EXPECT_TRUE(installed.isPluginInstalled("byhand"));
		// Both changes take effect in memory only, so the stored text stays byte for byte the
		// same. They are written once the damaged text has been set aside, which is why only "new"
		// is saved below and "byhand" is not.
		installed.recordPluginInstall({"new", "新", {"new.so"}, {}});
		installed.clearPluginRecord("byhand");
		EXPECT_EQ(savedSetting("InstalledPlugins"), damaged);
	}
	EXPECT_TRUE(log.contains("warning: [素材库] InstalledPlugins 配置解析失败: not an object"));

	// Once the user has confirmed it, a copy is kept aside and the record starts anew.
	installed.setDamagedRecordAside();
	EXPECT_FALSE(installed.isDamaged());
	EXPECT_EQ(savedRecords().keys(), QStringList{"new"});
	// The copy holds the text of the second round, which had replaced that of the first.
	EXPECT_EQ(savedSetting("InstalledPluginsDamaged"), R"({"other": {"dlls": ["other.so"]}, "b)");
}

// Asking about an id is enough to create a record for it, either from a module file of that name
// or from a plugin.json in its data folder.
TEST_F(PluginRecord, TakesInPluginsThatCameAnotherWay)
{
	for (const char *file : {"byhand.so", "byhand.pdb", "core.so", "quelvar.so"})
		putFile(obs.pluginFile(file), {});
	putFile(obs.pluginData("quelvar") + "/services.ini", {});
	putFile(obs.pluginData("byhand") + "/en.ini", {});
	putFile(obs.pluginData("old") + "/plugin.json",
		R"({"name": "旧插件", "dlls": ["gone.so", "core.so"], "data_folders": ["data\\new"]})");

	EXPECT_TRUE(installed.isPluginInstalled("byhand"));
	EXPECT_TRUE(installed.isPluginInstalled("old"));
	// The files of quelvar exist and it still must not be taken in, in either case. The path in
	// "../64bit/core" must not lead out of the plug-in folder.
	for (const char *id : {"", "missing", "obs-ffmpeg", "../64bit/core", "quelvar", "QUELVAR"})
		EXPECT_FALSE(installed.isPluginInstalled(id)) << id;

	// Takes the time of installation out before comparing, since it differs on each run, but first
	// checks that it has the expected format.
	const auto saved = [this](const char *id) {
		QJsonObject record = savedRecords()[id].toObject();
		EXPECT_TRUE(QDateTime::fromString(record.take("installed_time").toString(), "yyyy-MM-ddTHH:mm:ss")
				    .isValid());
		return QJsonDocument(record).toJson(QJsonDocument::Compact);
	};
	// The ids that were refused have left no records behind.
	EXPECT_EQ(savedRecords().size(), 2);
	EXPECT_EQ(saved("byhand"),
		  R"({"data_folders":["data/obs-plugins/byhand"],"dlls":["byhand.so","byhand.pdb"],"name":"byhand"})");
	// The backslash in "data\\new" has become a slash, and the plug-in's own folder was added to
	// the one its plugin.json names. gone.so stays listed although only core.so exists.
	EXPECT_EQ(saved("old"), R"({"data_folders":["data/new","data/obs-plugins/old"],"dlls":["gone.so","core.so"],)"
				R"("name":"旧插件"})");
}

TEST_F(PluginRecord, GuessesAnAssetsIdWithoutChangingAnything)
{
	// An empty id and name would match any text in a prefix or substring comparison, so this
	// record must not win over the others.
	installed.recordPluginInstall({"", "", {"x.so"}, {}});
	installed.recordPluginInstall({"ABC", "美颜", {"beauty.so"}, {}});
	installed.recordPluginInstall({"move", "移动", {"m.so"}, {}});
	// The name of the downloaded asset is stored too. It decides the case "move-2", which would
	// otherwise look like a version of "move".
	installed.recordPluginInstall({"transition", "转场", {"t.so"}, {}}, "move-2.zip");
	putFile(obs.pluginFile("byhand.so"), {});
	putFile(obs.pluginData("leftover") + "/en.ini", {});
	const QJsonObject before = savedRecords();

	// Each row is a base name and the id expected for it. The match may come from the id, the
	// asset name, the display name or a module name: "beauty" gives "ABC" through beauty.so.
	// "abc-1.2" matches despite its case and version, and "Trans" is only the start of an id.
	// "byhand" and "leftover" have no record and are found by their files.
	const std::pair<QString, QString> cases[] = {
		{"move", "move"},     {"move-2", "transition"},
		{"美颜", "ABC"},      {"beauty", "ABC"},
		{"abc-1.2", "ABC"},   {"Trans", "transition"},
		{"byhand", "byhand"}, {"leftover", "leftover"},
		{"unknown", ""},      {"", ""},
		{"..", ""},           {"obs-ffmpeg", ""},
	};
	for (const auto &[base, id] : cases)
		EXPECT_EQ(installed.guessPluginId(base + ".zip", base), id) << base.toStdString();
	// Unlike isPluginInstalled, a guess adds no record for "byhand" or "leftover".
	EXPECT_EQ(savedRecords(), before);
}

} // namespace
} // namespace quelvar::test
