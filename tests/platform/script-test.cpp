/*
 * Turns lists of steps into a script for the system's shell, runs it and checks the files it
 * leaves and the lines it prints. Some tests start it detached, as the program does, and poll for
 * its effects, while printedBy waits for it and collects its output. The names are full of
 * characters that a shell treats specially, since paths and messages come from outside.
 */
#include "platform/batch-script.hpp"
#include "platform/text.hpp"
#include "support/poll.hpp"
#include "support/temp-folder.hpp"

#include <gmock/gmock.h>

#include <cstdlib>
#include <sstream>

namespace quelvar::platform {
namespace {

using namespace script;
namespace fs = std::filesystem;

TEST(Script, OutsideTextCannotBecomeACommand)
{
	// The text that replaces %1 loses its quotes, brackets, percent signs, operators and line
	// breaks, while the quotes of the template itself stay.
	EXPECT_EQ(echoedText({"插件 \"%1\" 完成", "a\" & (del %x%) | b > c < ^d\r\ne"}),
		  "插件 \"a  del x  b  c  de\" 完成");
	// A batch file expands percent signs even inside quotes, so they are doubled; the quotes take
	// care of the ampersand.
	EXPECT_EQ(quoteForBatch(pathFromUtf8("C:/100% 直播/a&b")), R"("C:\100%% 直播\a&b")");
}

// In ASCII, because Wine's cmd.exe does not read a batch file as UTF-8.
TEST(Script, DoesItsFileWorkAndRemovesItself)
{
	const test::TempFolder folder;
	folder.write("it's staged/new.dll", "new");
	folder.write("it's staged/data/inner/file.txt", "data");
	folder.write("obs/data/kept.txt", "kept");
	folder.write("obs/old.dll", "old");
	const Echo said = {"done: %1", "a & b"};
	// The second InstallFile has no source file. It must neither create its target nor keep the
	// later steps from running.
	const Script steps = {
		MakeFolder{folder / "obs/plug ins"},
		InstallFile{folder / "it's staged/new.dll", folder / "obs/plug ins/new.dll", said, said, said},
		InstallFile{folder / "it's staged/none.dll", folder / "obs/plug ins/none.dll", said, said, said},
		MergeFolder{folder / "it's staged/data", folder / "obs/data", said, said},
		RemoveFile{folder / "obs/old.dll", said, said},
		RemoveFolder{folder / "it's staged"},
	};
	const std::string name = "a&b (1)" + scriptSuffix();
	// The script is told its own path, which it needs to delete itself.
	const fs::path file = folder.write(name, scriptText(steps, folder / name));

	ASSERT_TRUE(startScript(file, folder.path(), Console::ClosesAfterwards));
	// The script runs on its own, and its vanishing is the sign that it is done. The checks below
	// therefore count on the deletion coming last.
	ASSERT_TRUE(test::pollUntil([&] { return !fs::exists(file); }));

	EXPECT_EQ(folder.read("obs/plug ins/new.dll"), "new");
	EXPECT_EQ(folder.read("obs/data/inner/file.txt"), "data");
	// Merging adds to the folder and leaves files that were there already.
	EXPECT_EQ(folder.read("obs/data/kept.txt"), "kept");
	for (const char *gone : {"obs/plug ins/none.dll", "obs/old.dll", "it's staged"})
		EXPECT_FALSE(fs::exists(folder / gone)) << gone;
}

// What the script prints, run as startScript would run it but with its output in a file.
std::vector<std::string> printedBy(const test::TempFolder &folder, const Script &steps)
{
	const std::string name = "run" + scriptSuffix();
	folder.write(name, scriptText(steps, folder / name));
	const fs::path before = fs::current_path();
	// The script's name and printed.txt are relative, so the working folder must be right. It
	// belongs to the whole process and is put back afterwards.
	fs::current_path(folder.path());
	// cmd.exe runs a batch file by its name.
	const std::string shell = scriptSuffix() == ".sh" ? "sh " : "";
	std::system((shell + name + " >printed.txt").c_str());
	fs::current_path(before);

	std::vector<std::string> lines;
	// Without the carriage returns the lines compare alike on both systems.
	std::istringstream printed(replaceAll(folder.read("printed.txt"), "\r", ""));
	for (std::string line; std::getline(printed, line);)
		lines.push_back(line);
	return lines;
}

// Neither del nor rmdir tells of a failure, here on a folder that has the name of the file.
TEST(Script, SaysWhichStepsFailedAndThatNotAllWasDone)
{
	const test::TempFolder folder;
	folder.write("staged/new.dll", "new");
	folder.write("staged/data/file.txt", "data");
	// Everything but old.dll is set up to fail: "plug ins" does not exist, and folders stand where
	// the merged file and held.dll should be.
	folder.write("obs/data/file.txt/inside", "a folder where the file goes");
	folder.write("obs/held.dll/inside", "a folder where the file was");
	folder.write("obs/old.dll", "old");
	const Script steps = {
		InstallFile{folder / "staged/new.dll",
			    folder / "obs/plug ins/new.dll",
			    {"copied"},
			    {"none"},
			    {"not copied"}},
		MergeFolder{folder / "staged/data", folder / "obs/data", {"merged"}, {"not merged"}},
		RemoveFile{folder / "obs/held.dll", {"removed held"}, {"held stays"}},
		RemoveFile{folder / "obs/old.dll", {"removed old"}, {"old stays"}},
		Conclude{{"all done"}, {"not all done"}},
	};
	using Lines = std::vector<std::string>;
	// The source exists, so the first line is "not copied" and not "none". The last line must
	// remember the earlier failures although the step just before it succeeded.
	EXPECT_EQ(printedBy(folder, steps),
		  (Lines{"not copied", "not merged", "held stays", "removed old", "not all done"}));
	EXPECT_FALSE(fs::exists(folder / "obs/old.dll"));

	fs::create_directory(folder / "obs/plug ins");
	fs::remove_all(folder / "obs/data/file.txt");
	fs::remove_all(folder / "obs/held.dll");
	folder.write("obs/held.dll", "held");
	// With the obstacles gone the same steps succeed. The first run already removed old.dll, and
	// an absent file prints nothing and does not count as a failure.
	EXPECT_EQ(printedBy(folder, steps), (Lines{"copied", "merged", "removed held", "all done"}));
	EXPECT_EQ(folder.read("obs/plug ins/new.dll"), "new");
	EXPECT_EQ(folder.read("obs/data/file.txt"), "data");
	EXPECT_FALSE(fs::exists(folder / "obs/held.dll"));
}

TEST(Script, StartsFromAnyPathInTheGivenFolder)
{
	const test::TempFolder folder;
	fs::create_directory(folder / "bin");
	// The step has a relative path, so "made" appears in bin only if the script really starts in
	// the folder given and not in its own.
	const fs::path file =
		folder.write("临时 100% a&b^c!/run" + scriptSuffix(), scriptText({MakeFolder{"made"}}, "unused"));

	ASSERT_TRUE(startScript(file, folder / "bin", Console::ClosesAfterwards));
	EXPECT_TRUE(test::pollUntil([&] { return fs::exists(folder / "bin/made"); }));

	// The short form may look different but must lead to the same file.
	EXPECT_TRUE(fs::equivalent(shortPath(file), file));
	EXPECT_FALSE(startScript(folder / "missing", folder.path(), Console::ClosesAfterwards));
}

} // namespace
} // namespace quelvar::platform
