/*
 * Copies files inside a temporary folder with a callback that can stop the copy, and checks the
 * result and the contents.
 */
#include "platform/file-copy.hpp"
#include "support/temp-folder.hpp"

#include <gmock/gmock.h>

namespace quelvar::platform {
namespace {

namespace fs = std::filesystem;

bool never()
{
	return false;
}

TEST(FileCopy, ALargeReadOnlyFileArrivesWholeAndWritable)
{
	const test::TempFolder folder;
	std::string contents;
	// Counting upwards gives text without a repeating block, so a lost or swapped piece shows.
	for (int number = 0; contents.size() < 20'000'000; ++number)
		contents += std::to_string(number);
	const fs::path source = folder.write("原件.mp4", contents);
	fs::permissions(source, fs::perms::owner_read);

	ASSERT_TRUE(copyFileUnlessStopped(source, folder / "副本.mp4", never));
	EXPECT_TRUE(folder.read("副本.mp4") == contents);
	// Writing over the first copy works only if that did not inherit the source's read-only state,
	// and the old contents must be cut off.
	EXPECT_TRUE(copyFileUnlessStopped(folder.write("empty", ""), folder / "副本.mp4", never));
	EXPECT_EQ(fs::file_size(folder / "副本.mp4"), 0U);
	// Windows deletes no read-only file, so the folder could not be cleaned up otherwise.
	fs::permissions(source, fs::perms::owner_all);
}

TEST(FileCopy, AMissingFileOrFolderOrAStopIsAFailure)
{
	const test::TempFolder folder;
	const fs::path source = folder.write("source", "contents");
	EXPECT_FALSE(copyFileUnlessStopped(folder / "missing", folder / "copy", never));
	EXPECT_FALSE(copyFileUnlessStopped(source, folder / "missing/copy", never));
	EXPECT_FALSE(copyFileUnlessStopped(source, folder / "copy", [] { return true; }));
}

} // namespace
} // namespace quelvar::platform
