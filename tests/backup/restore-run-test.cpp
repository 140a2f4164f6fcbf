/*
 * Runs whole restores into a made-up OBS home and compares what lands on disk with what the result
 * and its summary say. The tests build a backup folder file by file, call
 * BackupManager::restoreBackup, mostly through run(), and then list the files below home.config,
 * home.scenes or home.fonts. Successful runs must add files beside those that exist, under a dated
 * name where the name is taken. Failed runs must leave no file in the configuration, and links
 * found in a backup must be reported instead of used.
 */
#include "backup/backup-manager.hpp"
#include "backup/local-backups.hpp"
#include "support/font-builder.hpp"
#include "support/log-capture.hpp"
#include "support/obs-home.hpp"
#include "support/qt.hpp"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace quelvar::test {
namespace {

using testing::ElementsAre;

// Members are initialised in the order of their declaration, so home has to stay above backup,
// which is built from home.folder.
struct RestoreRun : testing::Test {
	// The entry is appended as it is: backup ends in a slash, so an entry must not begin with one.
	QString put(const QString &entry, const QByteArray &contents) const
	{
		return putFile(backup + entry, contents);
	}

	RestoreResult run()
	{
		return BackupManager::restoreBackup(backup,
						    [this](int percent, const QString &) { percents.append(percent); });
	}

	// Runs the restore itself, and expects no file at all below home.config, so a test must not
	// have put one there before calling it.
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
	// run() appends and does not clear, so the exact lists below hold for a single run per test.
	QList<int> percents;
};

TEST_F(RestoreRun, ABackupFromWindowsGoesInBesideWhatExists)
{
	// The byte order mark is gone from the restored file, while the CRLF line ends stay and Name
	// takes the dated name of the new folder.
	put("配置/主播/basic.ini", "\xEF\xBB\xBF[General]\r\nName=主播\r\n\r\n[Video]\r\nBaseCX=1920\r\n");
	put("配置/主播/service.json", "key");
	// The dot in the name checks that just .json is taken off as the suffix. The path mixes both
	// separators once the JSON is decoded, and it is rewritten although the backup holds no a.png.
	put("场景/晚间.v2.json", R"({"name": "晚间", "sources": [{"settings": {"file": "D:/旧/素材\\媒体\\a.png"}}]})");
	put("素材/字体/kai.TTF", QByteArray::fromStdString(workingFont({{u"Restored"}})));
	put("素材/字体/licence.txt", "");
	// Folders with the English names are passed over when the Chinese ones are there too; neither
	// of these two entries may turn up in the configuration.
	put("profiles/ignored/basic.ini", "");
	put("scenes/ignored.json", "{}");
	put("global.ini", "[Locations]\nProfiles=D:\\旧");
	// Each of these files holds its own relative path as its contents, so that a file which is
	// overwritten or swapped with another shows up below.
	const QStringList existing = {"global.ini", "user.ini", "basic/profiles/主播/basic.ini",
				      "basic/scenes/晚间.v2.json"};
	for (const QString &file : existing)
		putFile(home.config + '/' + file, file.toUtf8());
	// A .backup from an earlier time has to give way to a copy of the present user.ini.
	putFile(home.config + "/user.ini.backup", "stale");

	const RestoreResult result = run();
	ASSERT_TRUE(result.success);
	EXPECT_EQ(result.pathsFixed, 1);
	EXPECT_EQ(result.fontsInstalled, 1);
	EXPECT_THAT(percents, ElementsAre(10, 20, 40, 50, 60, 70, 75, 90, 100));
	EXPECT_EQ(restoreSummaryAndOffer(result), QString("✓ 新增配置文件: %1\n✓ 新增场景集合: %2\n✓ 修复路径: 1 个\n"
							  "✓ 安装字体: 1 个\n\n是否立即重启 OBS Studio 以使配置生效？")
							  .arg(dated("主播"), dated("晚间.v2")));

	const QString profile = "basic/profiles/" + dated("主播");
	const QString collection = "basic/scenes/" + dated("晚间.v2") + ".json";
	const QStringList added = {profile + "/basic.ini", profile + "/service.json", collection, "global.ini.backup",
				   "user.ini.backup"};
	EXPECT_THAT(filesBelow(home.config), testing::UnorderedElementsAreArray(existing + added));
	for (const QString &file : existing)
		EXPECT_EQ(contentsOf(home.config + '/' + file), file.toUtf8());
	EXPECT_EQ(contentsOf(home.config + "/user.ini.backup"), "user.ini");
	EXPECT_THAT(filesBelow(home.fonts), ElementsAre("kai.TTF"));

	// The paths are corrected in the backup's own global.ini. The one in home.config keeps its
	// contents, as the loop above has checked.
	EXPECT_EQ(QString(contentsOf(backup + "global.ini")), "[Locations]\r\nProfiles=" + home.config + "\r\n");
	EXPECT_EQ(contentsOf(home.config + '/' + profile + "/basic.ini"),
		  ("[General]\r\nName=" + dated("主播") + "\r\n\r\n[Video]\r\nBaseCX=1920\r\n").toUtf8());
	// The second argument ends in a slash already, so none stands between %2 and the folder.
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

// OBS would load an empty collection in place of one that it cannot read, and the user would find it gone.
TEST_F(RestoreRun, TheLegacyLayoutIsRestoredAndDamagedCollectionsAreNamed)
{
	// This profile has no basic.ini, so one is written with the folder's name. Nothing here has
	// that name yet, so it stays undated.
	put("profiles/bare/service.json", "");
	put("scenes/a.JSON", "{}");
	// Valid JSON, but an array where a collection must be an object, so it counts as damaged like
	// the truncated c.json.
	put("scenes/b.json", "[1]");
	put("scenes/c.json", R"({"name": "晚间", "sourc)");
	// Though readable, it neither stands in for the damaged c.json nor counts as a collection of
	// its own.
	put("scenes/c.json.bak", "{}");
	put("assets/fonts/old.otf", QByteArray::fromStdString(workingFont({{u"Legacy"}})));
	putFile(home.config + "/global.ini", "");

	const RestoreResult result = run();
	EXPECT_TRUE(result.success);
	EXPECT_EQ(result.fontsInstalled, 1);
	// Three collections share the step from 40 to 50: 40 + 10/3 gives 43, 40 + 20/3 gives 46, then
	// 50. With c.json.bak as a fourth, the values would differ.
	EXPECT_THAT(percents, ElementsAre(10, 20, 40, 43, 46, 50, 60, 70, 75, 90, 100));
	EXPECT_EQ(contentsOf(home.profiles + "/bare/basic.ini"), "[General]\r\nName=bare\r\n");
	EXPECT_THAT(filesBelow(home.scenes), ElementsAre("a.json"));
	EXPECT_THAT(result.addedCollections, ElementsAre("a"));
	EXPECT_THAT(restoreSummaryAndOffer(result), HasText("⚠ 场景集合已损坏，未恢复: b、c\n"));
	// The existing global.ini is empty, and no copy of it is made.
	EXPECT_FALSE(QFile::exists(home.config + "/global.ini.backup"));
}

// It used to be read again for every path, which took minutes for a large one.
TEST_F(RestoreRun, TheIndexIsReadOnceForAllScenes)
{
	put("素材/媒体/a.png", "red");
	put("素材索引.json", R"({"D:/红/a.png": "素材/媒体/a.png"})");
	for (const char *name : {"场景/一.json", "场景/二.json"})
		put(name, R"({"sources": [{"settings": {"file": "D:/红/a.png"}}]})");

	// The callback runs in the middle of the restore, so it can replace the index before the
	// scenes, which are reported from 40 on. The new index no longer lists D:/红/a.png, yet both
	// paths must be fixed.
	const RestoreResult result = BackupManager::restoreBackup(backup, [this](int percent, const QString &) {
		if (percent == 20)
			put("素材索引.json", R"({"D:/别处/b.png": "素材/媒体/b.png"})");
	});
	EXPECT_EQ(result.pathsFixed, 2);
	for (const char *name : {"一", "二"})
		EXPECT_THAT(QString(contentsOf(home.scenes + '/' + name + ".json")),
			    HasText(backup + "素材/媒体/a.png\""));
}

TEST_F(RestoreRun, AFailureIsNamedAndLeavesNothingBehind)
{
	// Nothing has been put yet, so the backup folder does not exist and is itself what the error
	// names.
	expectFailureNaming("搬来的");
	put("场景/晚间.json", "{}");
	QDir().mkpath(home.scenes);
	{
		// The inner scope ends the lock, so that home.scenes can be written again in the next
		// case.
		const Immutable scenes(home.scenes);
		expectFailureNaming(QDir::toNativeSeparators(home.scenes + "/晚间.json"));
	}
	// The collection is still in the backup and could be written by now, so the empty
	// configuration also shows that it was not left behind when the profile failed.
	put("配置/主播/basic.ini", "[General]");
	QDir().mkpath(home.profiles);
	const Immutable profiles(home.profiles);
	expectFailureNaming(QDir::toNativeSeparators(home.profiles + "/主播"));
}

// As a backup from someone else may have them: they would take OBS's own files, or any others, into its profiles.
TEST_F(RestoreRun, LinksAreNeitherFollowedNorWrittenThrough)
{
	// The restore rewrites global.ini inside the backup. With a link in its place, that would
	// change this file of OBS.
	const QString obsGlobal = putFile(home.config + "/global.ini", "[Locations]\nProfiles=D:\\mine\n");
	const QString key = putFile(home.folder / "外面/key.json", "secret");
	const QString font = putFile(home.folder / "外面/font.ttf", QByteArray::fromStdString(workingFont({{u"外"}})));
	put("配置/主播/basic.ini", "[General]\nName=主播\n");
	put("场景/晚间.json", "{}");
	// Paired by position with targets, so both lists must keep the same length and order. They
	// cover single files, a folder within a profile, a whole profile, and the index.
	const QStringList links = {"global.ini",   "配置/主播/service.json", "配置/主播/外面", "配置/外面",
				   "场景/偷.json", "素材/字体/font.ttf",     "素材索引.json"};
	const QStringList targets = {obsGlobal, key, home.folder / "外面", home.folder / "外面", key, font, key};
	for (qsizetype at = 0; at < links.size(); ++at) {
		// A link cannot be made in a folder that does not exist, and put() has made just some of
		// them.
		QDir().mkpath(QFileInfo(backup + links[at]).path());
		ASSERT_TRUE(QFile::link(targets[at], backup + links[at]));
	}

	const RestoreResult result = run();
	ASSERT_TRUE(result.success);
	QStringList skipped;
	for (const QString &link : links)
		skipped.append(QDir::toNativeSeparators(backup + link));
	EXPECT_THAT(result.skippedLinks, testing::UnorderedElementsAreArray(skipped));
	for (const QString &link : links)
		EXPECT_TRUE(log.contains(link)) << qUtf8Printable(link);
	const QString summary = restoreSummaryAndOffer(result);
	// Counted by link and not by what lies behind it: 外面 holds two files, but each link to it adds
	// one.
	EXPECT_THAT(summary, HasText("⚠ 跳过链接（未恢复）: 7 个\n"));
	for (const QString &link : skipped)
		EXPECT_THAT(summary, HasText(link + '\n'));

	EXPECT_EQ(contentsOf(obsGlobal), "[Locations]\nProfiles=D:\\mine\n");
	// The copy of the present global.ini is made even though the backup's own is skipped.
	EXPECT_EQ(contentsOf(obsGlobal + ".backup"), "[Locations]\nProfiles=D:\\mine\n");
	EXPECT_THAT(filesBelow(home.config),
		    testing::UnorderedElementsAre("global.ini", "global.ini.backup", "basic/profiles/主播/basic.ini",
						  "basic/scenes/晚间.json"));
	EXPECT_THAT(filesBelow(home.fonts), ElementsAre());
}

// Looks at the first source alone. If any step is missing, the result is an empty string and not
// an error.
QString restoredPath(const QString &sceneFile)
{
	return QJsonDocument::fromJson(contentsOf(sceneFile))["sources"][0]["settings"]["file"].toString();
}

// The restored scenes would show the viewers whatever such a link points at.
TEST_F(RestoreRun, NoRestoredPathLeadsThroughALinkAtAnyDepth)
{
	const QString outside = home.folder / "私人";
	// These files exist, so a path through the link would resolve; testing for existence alone
	// would accept it.
	for (const char *file : {"a.png", "媒体/a.png", "dir/b.png"})
		putFile(outside + '/' + file, "private");
	const QString byIndex = R"({"D:/红/a.png": "素材/媒体/a.png"})";
	// The link is the file itself, its folder or the whole 素材. The stored path leads there by its
	// folders, by its file name alone or by the index; an empty index means that none is written.
	const struct {
		const char *link;
		QString target;
		QString stored;
		QString index;
	} cases[] = {
		{"素材/媒体/a.png", outside + "/a.png", R"(D:/旧/素材\媒体\a.png)", ""},
		{"素材/媒体/a.png", outside + "/a.png", "D:/Pictures/a.png", ""},
		{"素材/媒体/a.png", outside + "/a.png", "D:/红/a.png", byIndex},
		{"素材/媒体/dir", outside + "/dir", R"(素材\媒体\dir\b.png)", ""},
		{"素材/媒体", outside + "/媒体", "D:/旧/素材/媒体/a.png", ""},
		{"素材/媒体", outside + "/媒体", "D:/红/a.png", byIndex},
		{"素材", outside, R"(D:/旧/素材\媒体\a.png)", ""},
		{"素材", outside, "D:/Pictures/a.png", ""},
	};
	int number = 0;
	for (const auto &[link, target, stored, index] : cases) {
		// All cases share one home, so a folder and a collection of their own keep an earlier
		// result from being read in place of the present one.
		const QString folder = home.folder / QString("备份%1/").arg(++number);
		SCOPED_TRACE(qUtf8Printable(link + (" " + stored)));
		const QJsonObject source = {{"settings", QJsonObject{{"file", stored}}}};
		const QString collection = QString("场景%1").arg(number);
		putFile(folder + "场景/" + collection + ".json",
			QJsonDocument(QJsonObject{{"sources", QJsonArray{source}}}).toJson());
		if (!index.isEmpty())
			putFile(folder + "素材索引.json", index.toUtf8());
		QDir().mkpath(QFileInfo(folder + link).path());
		ASSERT_TRUE(QFile::link(target, folder + link));

		const RestoreResult result = BackupManager::restoreBackup(folder, {});
		EXPECT_TRUE(result.success);
		EXPECT_EQ(result.pathsFixed, 0);
		// The path stays exactly as stored, backslashes included.
		EXPECT_EQ(restoredPath(home.scenes + '/' + collection + ".json"), stored);
		EXPECT_THAT(result.skippedLinks, ElementsAre(QDir::toNativeSeparators(folder + link)));
		EXPECT_THAT(restoreSummaryAndOffer(result), HasText("⚠ 跳过链接（未恢复）: 1 个\n"));
	}
}

TEST_F(RestoreRun, ABackupFolderThatIsALinkIsNotRestored)
{
	// Apart from being reached through a link, this folder has what a restore needs, so the
	// failure can be put down to the link.
	const QString elsewhere = home.folder / "别处";
	const QString theirs = putFile(elsewhere + "/global.ini", "[Locations]\nProfiles=D:\\x\n");
	putFile(elsewhere + "/metadata.json", "{}");
	putFile(elsewhere + "/配置/P/basic.ini", "[General]\nName=P\n");
	putFile(elsewhere + "/场景/S.json", "{}");
	const QString link = home.folder / "链接";
	ASSERT_TRUE(QFile::link(elsewhere, link));

	const RestoreResult result = BackupManager::restoreBackup(link, {});
	EXPECT_FALSE(result.success);
	EXPECT_THAT(result.error, HasText(QDir::toNativeSeparators(link)));
	EXPECT_THAT(result.skippedLinks, ElementsAre(QDir::toNativeSeparators(link)));
	EXPECT_EQ(contentsOf(theirs), "[Locations]\nProfiles=D:\\x\n");
	EXPECT_THAT(filesBelow(home.config), ElementsAre());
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
	// The 9 bytes of [General] fit within 10, but with the name added they become 9 + 2 + 5 + 6 +
	// 2 = 24 in UTF-8. The collection would fail as well, so an error that names basic.ini shows
	// that profiles come first.
	const FullDisk fullDisk(10);
	expectFailureNaming("主播/basic.ini");
}

TEST_F(RestoreRun, AnExceptionIsAFailure)
{
	// An int is not a std::exception, so a handler for that type alone would let it through.
	const RestoreResult result = BackupManager::restoreBackup(backup, [](int, const QString &) { throw 1; });
	EXPECT_FALSE(result.success);
	EXPECT_EQ(result.error, "恢复过程中发生异常");
}

} // namespace
} // namespace quelvar::test
