/*
 * Checks the text edits made to ini files and the rewriting of media paths when a backup is
 * restored. The ini functions take the whole text and return the new one. A stored path goes
 * through resolveRestoredPath(), which looks at the backup's index, its folders and its files, and
 * returns the path unchanged when nothing fits. The last case rewrites paths in a parsed scene
 * collection in place.
 */
#include "backup/ini-edits.hpp"
#include "backup/scene-paths.hpp"
#include "support/log-capture.hpp"
#include "support/qt.hpp"
#include "support/test-files.hpp"

namespace quelvar::test {
namespace {

TEST(IniEdits, AProfileGetsItsNameAndKeepsTheRest)
{
	// The section name is case-sensitive, so [general] gets a separate [General] after it. A new
	// name goes at the end of its section, before the next header. If there are several, only the
	// first is replaced, and the \1 must come out literally instead of as a reference to a match.
	const std::pair<QString, QString> cases[] = {
		{"", "[General]\nName=新\\1\n"},
		{"[general]\nName=old", "[general]\nName=old\n[General]\nName=新\\1\n"},
		{"[General]\nA=1\n", "[General]\nA=1\nName=新\\1\n"},
		{"[General]\n[Video]\nName=v\n", "[General]\nName=新\\1\n[Video]\nName=v\n"},
		{"[A]\nName=a\n[General]\n Name=old\nName=2\n\n[B]\n",
		 "[A]\nName=a\n[General]\nName=新\\1\nName=2\n\n[B]\n"},
	};
	for (const auto &[before, after] : cases)
		EXPECT_EQ(withProfileName(before, "新\\1"), after);
}

TEST(IniEdits, OnlyTheLocationsThatDifferAreChanged)
{
	// Only keys inside the section change, even though its header has blanks around it. Changed
	// lines lose their indent and the text gains a final line break.
	EXPECT_EQ(withLocations("Profiles=a\n [Locations] \n Profiles=D:\nConfiguration=\nSceneCollections=x\nOther=b\n"
				"[Next]\nProfiles=c",
				"C:"),
		  "Profiles=a\n [Locations] \nProfiles=C:\nConfiguration=C:\nSceneCollections=C:\nOther=b\n"
		  "[Next]\nProfiles=c\n");
	// The value already matches apart from the blanks, so the text comes back exactly as it was,
	// without a line break added.
	EXPECT_EQ(withLocations("[Locations]\n Profiles=C: ", "C:"), "[Locations]\n Profiles=C: ");
}

TEST(ScenePaths, StoredPathsOfAnySystemAreAnchoredOnTheBackup)
{
	const LogCapture log;
	const TestFolder folder;
	for (const char *file : {"素材/媒体/a.png", "assets/media/a.png", "assets/media/b.png", "assets/fonts/c.ttf"})
		putFile(folder / "backup/" + file, "");
	// This file exists on the machine and not in the backup, so its path must stay even though it
	// contains an assets folder.
	const QString own = putFile(folder / "game/assets/logo.png", "");
	// Exists in both places; here the copy in the backup wins.
	const QString inBoth = putFile(folder / "old/素材/媒体/a.png", "");

	// "B" stands for the backup folder, and an empty result for the path as it was.
	const std::pair<QString, QString> cases[] = {
		{R"(D:/备份/旧/素材\媒体\gone.mp4)", "B/素材/媒体/gone.mp4"},
		{R"(/home/me/assets/旧/素材\媒体\a.png)", "B/素材/媒体/a.png"},
		{R"(\\nas\share\ASSETS\Fonts\x.ttf)", "B/ASSETS/Fonts/x.ttf"},
		{R"(D:\x\素材\其他\y.png)", "B/素材/其他/y.png"},
		{"D:/x/assets/y.png", "B/assets/y.png"},
		{R"(Assets\media\gone.mp4)", "B/Assets/media/gone.mp4"},
		{"素材/y.png", "B/素材/y.png"},
		{R"(D:\Pictures\a.png)", "B/素材/媒体/a.png"},
		{"D:/Pictures/b.png", "B/assets/media/b.png"},
		{"/fonts/c.ttf", "B/assets/fonts/c.ttf"},
		{inBoth, "B/素材/媒体/a.png"},
		{own, ""},
		{R"(assets\..\..\..\basic\profiles\p\service.json)", ""},
		{"D:/素材/媒体/../../../x.png", ""},
		{"D:/Pictures/unknown.png", ""},
		{"D:/Pictures/", ""},
		{"a.png", ""},
		{"https://example.com/assets/media/a.png", ""},
		{"", ""},
	};
	// The last known folder in a path is the anchor: /home/me/assets/旧/素材\媒体\a.png is cut at 素材,
	// not at assets. Anchored paths are accepted even if the file is gone, while a path without an
	// anchor needs a file of that name in the backup. Paths that climb out with .., web addresses
	// and bare names stay.
	for (const auto &[stored, expected] : cases)
		EXPECT_EQ(resolveRestoredPath(stored, RestoredBackup(folder / "backup")),
			  expected.isEmpty() ? stored : folder / "backup" + expected.mid(1));
}

TEST(ScenePaths, AFileThatWasNotBackedUpIsNotExchangedForAnotherOfItsName)
{
	const LogCapture log;
	const TestFolder folder;
	const QString copy = putFile(folder / "backup/素材/媒体/a.png", "background");
	const QString original = putFile(folder / "pictures/a.png", "background");
	const QString slide = putFile(folder / "slides/a.png", "slide");
	// The backup is opened anew on each call, so the index written halfway through is taken into
	// account.
	const auto resolve = [&](const QString &path) {
		return resolveRestoredPath(path, RestoredBackup(folder / "backup"));
	};
	EXPECT_EQ(resolve(original), copy);

	putFile(folder / "backup/素材索引.json", QString(R"({"%1": "素材/媒体/a.png"})").arg(original).toUtf8());
	// With an index, a matching name is no longer enough: the slide is not listed, so it keeps its
	// own path.
	EXPECT_EQ(resolve(slide), slide);
	EXPECT_EQ(resolve(original), copy);
	EXPECT_EQ(resolve(folder / "gone/a.png"), folder / "gone/a.png");
}

// As other writers of the format leave the scene file, with the paths as they were.
TEST(ScenePaths, TheIndexTellsTwoFilesOfOneNameApart)
{
	const LogCapture log;
	const TestFolder folder;
	const QString red = putFile(folder / "backup/素材/媒体/a.png", "red");
	const QString blue = putFile(folder / "backup/素材/媒体/a-20250101-0.png", "blue");
	// The index goes before the folder rule, which would have turned E:/素材/a.png into 素材/a.png. An
	// entry whose target does not exist or leads out of the backup is ignored.
	putFile(folder / "backup/素材索引.json", R"({"D:/红/a.png": "素材/媒体/a.png",
		"D:\\蓝\\a.png": "素材/媒体/a-20250101-0.png", "E:/素材/a.png": "素材/媒体/a-20250101-0.png",
		"D:/丢/a.png": "素材/媒体/a-20250101-1.png", "D:/外/a.png": "素材/../../a.png"})");
	const RestoredBackup backup(folder / "backup");
	const std::pair<QString, QString> cases[] = {
		{"D:/红/a.png", red},           {R"(D:\蓝\a.png)", blue},       {"E:/素材/a.png", blue},
		{"D:/丢/a.png", "D:/丢/a.png"}, {"D:/外/a.png", "D:/外/a.png"}, {"D:/别处/a.png", "D:/别处/a.png"},
	};
	for (const auto &[stored, expected] : cases)
		EXPECT_EQ(resolveRestoredPath(stored, backup), expected) << qUtf8Printable(stored);
}

TEST(ScenePaths, EveryPathKeyIsRewrittenAtAnyDepthAndNothingElse)
{
	// Which keys hold paths depends on the owner: file counts in a source but not in a filter, and
	// image_path the other way round. The stray numbers, the empty object and the text in place of
	// settings must be passed over.
	const QString collection = R"({"file": "a", "groups": [{"deep": {"sources": [7, {
		"settings": {"local_file": "%1", "file": "%1", "text": "a", "image_path": "a",
			     "files": ["%1", {"value": "%1", "hidden": true}, "A", 1, {}]},
		"filters": [{"settings": {"image_path": "%1", "file": "a"}}, {"settings": "a"}]}]}}]})";

	QJsonValue value = parseSceneCollection(collection.arg("a").toUtf8()).value();
	// Five places hold %1: local_file, file and two entries of files in the source, and image_path
	// in the filter.
	EXPECT_EQ(rewriteScenePathsForBackup(value, {{"a", "b"}}), 5);
	EXPECT_TRUE(value == parseSceneCollection(collection.arg("b").toUtf8()).value());
}

} // namespace
} // namespace quelvar::test
