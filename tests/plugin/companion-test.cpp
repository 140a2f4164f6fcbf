/*
 * Checks where the companion's launcher is searched for, in which folder it is started and when it
 * is left alone. Launchers are shell scripts that write down their working folder, and
 * launchAndGetFolder waits for that note and returns it. The tests steer the search through files,
 * the saved path and the two fields isRunning and programs.
 */
#include "plugin/companion.hpp"

#include "common/files.hpp"
#include "support/obs-test.hpp"

#include <QDir>

namespace quelvar::test {
namespace {

struct Companion : FrontendTest {
	bool isRunning = false;
	std::vector<platform::InstalledProgram> programs;

	// The launcher notes the folder that it was started in.
	QString install(const QString &where) const
	{
		const QString launcher = putFile(where + "/直播伴侣 Launcher.exe",
						 "#!/bin/sh\npwd >'" + (folder / "started").toUtf8() + "'\n");
		// The script can only be started once its owner may execute it.
		QFile::setPermissions(launcher, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
		return launcher;
	}

	void launch()
	{
		// Both callbacks read the fixture's fields when called, so a test may change them between
		// launches.
		launchCompanion({[this](const std::string &name) { return isRunning && name == "MediaSDK_Server.exe"; },
				 [this] { return programs; }});
	}

	QString launchAndGetFolder()
	{
		// An old note would end the wait at once. The wait is for the newline, because the shell
		// creates the file before pwd has written to it.
		QFile::remove(folder / "started");
		launch();
		EXPECT_TRUE(pollUntil([this] { return contentsOf(folder / "started").endsWith('\n'); }));
		return contentsOf(folder / "started").trimmed();
	}
};

TEST_F(Companion, IsLookedForWhereItWasThenInTheUsualPlacesThenAmongThePrograms)
{
	for (const char *name : {"other", "registered"})
		install(folder / name);
	// The first has a launcher but the wrong name, the second the right name but no launcher; the
	// third matches although a version follows its name.
	programs = {{"另一个程序", toPath(folder / "other")},
		    {"直播伴侣", toPath(folder / "uninstalled")},
		    {"直播伴侣 7.1", toPath(folder / "registered")}};
	EXPECT_EQ(launchAndGetFolder(), folder / "registered");

	const QString usualPlace = QDir::homePath() + "/AppData/Roaming/webcast_mate";
	const QString usual = install(usualPlace);
	// The usual place has a launcher by now, but the path saved by the first launch goes first.
	EXPECT_EQ(launchAndGetFolder(), folder / "registered");

	// Deletes the launcher that the saved path points to, not the setting. Of the remaining two,
	// the usual place must win over the listed program.
	QFile::remove(savedSetting("CompanionPath"));
	install(folder / "uninstalled");
	EXPECT_EQ(launchAndGetFolder(), usualPlace);
	EXPECT_EQ(savedSetting("CompanionPath"), usual);
	QFile::remove(usual);
}

TEST_F(Companion, StartsInTheFolderOfItsCurrentVersionIfThereIsOne)
{
	install(folder / "app");
	programs = {{"直播伴侣", toPath(folder / "app")}};
	QDir(folder / "app").mkdir("7.1");
	// Only 7.1 exists as a folder. A version without one and a config that cannot be parsed both
	// fall back to the launcher's own folder.
	const std::pair<const char *, const char *> cases[] = {
		{R"({"cur_path": "7.1"})", "app/7.1"}, {R"({"cur_path": "7.2"})", "app"}, {"{broken", "app"}};
	for (const auto &[contents, expected] : cases) {
		putFile(folder / "app/launcher_config.json", contents);
		EXPECT_EQ(launchAndGetFolder(), folder / expected) << contents;
	}
}

TEST_F(Companion, IsNotStartedTwiceNorFromTheCurrentFolder)
{
	install(folder.path());
	const QString previous = QDir::currentPath();
	QDir::setCurrent(folder.path());
	// Joined to an empty folder, the launcher's name would be a relative path and match the one in
	// the current folder.
	programs = {{"直播伴侣", {}}};
	launch();
	// The current folder belongs to the whole process, so it is put back before anything is
	// checked.
	QDir::setCurrent(previous);
	EXPECT_TRUE(log.contains("未找到直播伴侣"));

	programs = {{"直播伴侣", toPath(folder.path())}};
	// The launcher can be found this time, so only the running process prevents a start.
	isRunning = true;
	launch();
	EXPECT_TRUE(log.contains("直播伴侣已在运行"));
	EXPECT_FALSE(log.contains("自动启动直播伴侣"));
	EXPECT_EQ(savedSetting("CompanionPath"), "");
}

} // namespace
} // namespace quelvar::test
