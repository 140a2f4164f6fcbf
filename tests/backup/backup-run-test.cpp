/*
 * Runs BackupManager::createBackup() on a small OBS home and compares what it leaves on disk with
 * the expected format. The fixture writes a profile and a scene collection that refers to media
 * and fonts, some of them missing; run() backs them up below one root and records the progress.
 * Later tests make files unreadable or the disk full, to tell what only fails the run from what
 * leaves a folder without metadata, and so no backup.
 */
#include "backup/backup-format.hpp"
#include "backup/backup-manager.hpp"
#include "support/font-builder.hpp"
#include "support/log-capture.hpp"
#include "support/obs-home.hpp"
#include "support/qt.hpp"

#include <QJsonDocument>
#include <QRegularExpression>

namespace quelvar::test {
namespace {

using testing::ElementsAre;
using testing::UnorderedElementsAre;

struct BackupRun : testing::Test {
	BackupRun()
	{
		// The members below are initialised before this body runs, so the media already exist when
		// the collection names them.
		putFile(home.config + "/global.ini", "global");
		putFile(home.profiles + "/主播/basic.ini", "basic");
		putFile(home.profiles + "/主播/sub/service.json", "key");
		putFile(sceneFile, collection(first, second, lut));
	}

	QByteArray collection(const QString &firstPath, const QString &secondPath, const QString &lutPath) const
	{
		// The large number is 2^53 + 1, which a double would round to 9007199254740992. The slide
		// stands as a bare string in a list and keeps its path. /gone.png does not exist and /tmp
		// is a folder, so neither is media to copy.
		const QString json = R"({"large": 9007199254740993, "sources": [
			{"settings": {"file": "%1", "local_file": "%1"}, "filters": [{"settings": {"image_path": "%3"}}]},
			{"settings": {"file": "%2", "files": [{"value": "%1"}, "%4"]}},
			{"settings": {"file": "/gone.png", "local_file": "/tmp", "font": {"face": "No Such Font"}}},
			{"settings": {"font": {"face": "楷体"}}}, {"settings": {"font": {"face": "楷体", "style": "Bold"}}}]})";
		// One call with all four arguments replaces them in a single pass, so a path that
		// contained "%2" would not be filled in again.
		return json.arg(firstPath, secondPath, lutPath, slide).toUtf8();
	}

	// As it stands in the backup's JSON text.
	QString stored(const QString &name) const { return backup + R"(/素材\\媒体\\)" + name; }

	static QByteArray indented(const QByteArray &json) { return QJsonDocument::fromJson(json).toJson(); }

	bool run(const QString &profile = "主播", const QString &sceneCollection = "晚间")
	{
		return BackupManager::createBackup(profile, sceneCollection, home.folder / "root",
						   [this](int percent, const QString &) { percents.append(percent); });
	}

	LogCapture log;
	ObsHome home;
	const QString sceneFile = home.scenes + "/晚间.json";
	const QString first = putFile(home.folder / "one/bg.v2.png", "first");
	// The name differs from the first one only in case, so the copies would collide where case is
	// ignored. The second is therefore renamed with a date. Its size makes it the one that a
	// nearly full disk cannot take.
	const QString second = putFile(home.folder / "two/BG.v2.png", QByteArray(20'000, '2'));
	const QString lut = putFile(home.folder / "look.cube", "lut");
	const QString slide = putFile(home.folder / "slide.png", "slide");
	const QString font = putFile(home.fonts + "/kai.ttf", QByteArray::fromStdString(fontOfNamesOnly({{u"楷体"}})));
	const QString backup = home.folder / "root/" + dated("晚间");
	const QString renamed = dated("BG.v2") + ".png";
	QList<int> percents;
};

TEST_F(BackupRun, WritesTheFormatToTheByte)
{
	ASSERT_TRUE(run());
	EXPECT_THAT(percents, ElementsAre(5, 15, 25, 40, 65, 85, 100));
	// Profile and collection are stored twice, under a Chinese and an English folder. Only the
	// copy in 场景 has its paths rewritten; the one in scenes stays as it was.
	EXPECT_THAT(filesBelow(backup),
		    UnorderedElementsAre("metadata.json", "素材索引.json", "global.ini", "配置/主播/basic.ini",
					 "配置/主播/sub/service.json", "profiles/主播/basic.ini",
					 "profiles/主播/sub/service.json", "场景/晚间.json", "scenes/晚间.json",
					 "素材/媒体/bg.v2.png", "素材/媒体/" + renamed, "素材/媒体/look.cube",
					 "素材/字体/kai.ttf"));
	EXPECT_EQ(contentsOf(backup + "/素材/媒体/" + renamed), contentsOf(second));
	EXPECT_EQ(contentsOf(backup + "/scenes/晚间.json"), contentsOf(sceneFile));
	EXPECT_EQ(contentsOf(backup + "/场景/晚间.json"),
		  indented(collection(stored("bg.v2.png"), stored(renamed), stored("look.cube"))));
	EXPECT_THAT(contentsOf(backup + "/场景/晚间.json"), HasText("9007199254740993"));

	EXPECT_EQ(QString(contentsOf(backup + "/素材索引.json")), QString(R"({
    "%1": "素材/字体/kai.ttf",
    "%2": "素材/媒体/look.cube",
    "%3": "素材/媒体/bg.v2.png",
    "%4": "素材/媒体/%5"
}
)")
									  .arg(font, lut, first, second, renamed));

	// The time of the run cannot be known beforehand, so its form is checked first and the value
	// then goes into the expected text.
	const QString date = readBackupMetadata(backup + "/metadata.json").date;
	EXPECT_THAT(date, HasText(QRegularExpression(R"(^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d$)")));
	EXPECT_EQ(QString(contentsOf(backup + "/metadata.json")),
		  QString("{\r\n    \"Date\": \"%1\",\r\n    \"FontFileCount\": 1,\r\n    \"MediaFileCount\": 3,\r\n"
			  "    \"Name\": \"%2\",\r\n    \"Notes\": \"\",\r\n    \"ProfileName\": \"主播\",\r\n"
			  "    \"SceneName\": \"晚间\"\r\n}\r\n")
			  .arg(date, dated("晚间")));
}

TEST_F(BackupRun, WhatIsMissingOrMalformedIsNoFailure)
{
	// Without a collection the backup is named after the profile and has no scene folders.
	ASSERT_TRUE(run("主播", ""));
	EXPECT_THAT(QDir(home.folder / "root/" + dated("主播")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
		    UnorderedElementsAre("配置", "profiles", "global.ini", "metadata.json"));

	putFile(sceneFile, "{ cut off");
	// A profile that does not exist is skipped, and a collection that cannot be parsed is copied
	// as it is.
	ASSERT_TRUE(run("没有", "晚间"));
	EXPECT_EQ(contentsOf(backup + "/场景/晚间.json"), "{ cut off");

	QFile::remove(sceneFile);
	ASSERT_TRUE(run("", "晚间"));
	// The folder of the run before has the same dated name, so this one gets the counter 1.
	EXPECT_THAT(QDir(home.folder / "root/" + dated("晚间", 1)).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
		    UnorderedElementsAre("场景", "global.ini", "metadata.json"));
}

TEST_F(BackupRun, MediaThatCannotBeCopiedFailTheRunAndKeepTheirPaths)
{
	makeUnreadable(first);
	{
		// Too little for the 20'000 bytes of the second picture, but enough for the small files.
		const FullDisk fullDisk(10'000);
		EXPECT_FALSE(run());
	}
	for (const QString &file : {first, second})
		EXPECT_TRUE(log.contains("error: [备份恢复] ❌ 文件复制失败: " + file));
	EXPECT_THAT(filesBelow(backup + "/素材"), UnorderedElementsAre("媒体/look.cube", "字体/kai.ttf"));
	// Only look.cube was copied, so only its path may point into the backup. The others keep
	// pointing to files that exist.
	EXPECT_EQ(contentsOf(backup + "/场景/晚间.json"), indented(collection(first, second, stored("look.cube"))));
	// Counts the media that were found, not the one that was copied.
	EXPECT_EQ(readBackupMetadata(backup + "/metadata.json").mediaFileCount, 3);
}

TEST_F(BackupRun, WithoutItsProfileOrItsScenesAFolderIsNoBackup)
{
	// global.ini shows that the run had begun, and the missing metadata that its folder does not
	// pass for a backup. A failed run still uses up its name, so the counter rises with each.
	const auto expectNoBackup = [this](int counter) {
		const QString folder = home.folder / "root/" + dated("晚间", counter);
		EXPECT_TRUE(QFile::exists(folder + "/global.ini")) << counter;
		EXPECT_FALSE(QFile::exists(folder + "/metadata.json")) << counter;
	};

	makeUnreadable(home.profiles + "/坏/basic.ini");
	EXPECT_FALSE(run("坏"));
	expectNoBackup(0);
	{
		// Enough for the collection as it is, but not once its paths are rewritten.
		const FullDisk fullDisk(contentsOf(sceneFile).size());
		EXPECT_FALSE(run());
	}
	expectNoBackup(1);
	makeUnreadable(sceneFile);
	EXPECT_FALSE(run());
	expectNoBackup(2);
}

TEST_F(BackupRun, AnUnusableRootOrAnExceptionIsAFailure)
{
	// The root is a plain file here, so no folder can be created in it.
	EXPECT_FALSE(BackupManager::createBackup("主播", "晚间", first, {}));
	EXPECT_FALSE(BackupManager::createBackup("主播", "晚间", home.folder / "root",
						 [](int, const QString &) { throw 1; }));
	EXPECT_TRUE(log.contains("备份过程中发生异常"));
}

} // namespace
} // namespace quelvar::test
