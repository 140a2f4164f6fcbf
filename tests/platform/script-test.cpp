#include "platform/batch-script.hpp"
#include "platform/text.hpp"
#include "support/poll.hpp"
#include "support/temp-folder.hpp"

#include <gmock/gmock.h>

namespace quelvar::platform {
namespace {

using namespace script;
namespace fs = std::filesystem;

TEST(Script, OutsideTextCannotBecomeACommand)
{
	EXPECT_EQ(echoedText({"插件 \"%1\" 完成", "a\" & (del %x%) | b > c < ^d\r\ne"}),
		  "插件 \"a  del x  b  c  de\" 完成");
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
	const Script steps = {
		MakeFolder{folder / "obs/plug ins"},
		InstallFile{folder / "it's staged/new.dll", folder / "obs/plug ins/new.dll", said, said},
		InstallFile{folder / "it's staged/none.dll", folder / "obs/plug ins/none.dll", said, said},
		MergeFolder{folder / "it's staged/data", folder / "obs/data", said},
		RemoveFile{folder / "obs/old.dll", said},
		RemoveFolder{folder / "it's staged"},
	};
	const std::string name = "a&b (1)" + scriptSuffix();
	const fs::path file = folder.write(name, scriptText(steps, folder / name));

	ASSERT_TRUE(startScript(file, folder.path(), Console::ClosesAfterwards));
	ASSERT_TRUE(test::pollUntil([&] { return !fs::exists(file); }));

	EXPECT_EQ(folder.read("obs/plug ins/new.dll"), "new");
	EXPECT_EQ(folder.read("obs/data/inner/file.txt"), "data");
	EXPECT_EQ(folder.read("obs/data/kept.txt"), "kept");
	for (const char *gone : {"obs/plug ins/none.dll", "obs/old.dll", "it's staged"})
		EXPECT_FALSE(fs::exists(folder / gone)) << gone;
}

TEST(Script, StartsFromAnyPathInTheGivenFolder)
{
	const test::TempFolder folder;
	fs::create_directory(folder / "bin");
	const fs::path file =
		folder.write("临时 100% a&b^c!/run" + scriptSuffix(), scriptText({MakeFolder{"made"}}, "unused"));

	ASSERT_TRUE(startScript(file, folder / "bin", Console::ClosesAfterwards));
	EXPECT_TRUE(test::pollUntil([&] { return fs::exists(folder / "bin/made"); }));

	EXPECT_TRUE(fs::equivalent(shortPath(file), file));
	EXPECT_FALSE(startScript(folder / "missing", folder.path(), Console::ClosesAfterwards));
}

} // namespace
} // namespace quelvar::platform
