/*
 * Builds backup folders, removes them by path and the name of a file inside, and checks both what
 * is gone and what has to stay. The link tests skip themselves where links cannot be made.
 */
#include "platform/folder-removal.hpp"
#include "support/temp-folder.hpp"

#include <gmock/gmock.h>

namespace quelvar::platform {
namespace {

namespace fs = std::filesystem;

TEST(FolderRemoval, RemovesEverythingHiddenFilesToo)
{
	const test::TempFolder folder;
	for (const char *name : {"备份/metadata.json", "备份/.hidden", "备份/素材/媒体/.clip.mp4", "备份/场景/a.json"})
		folder.write(name, "x");
	// An empty folder has no file that would lead a removal to it.
	fs::create_directories(folder / "备份/空");

	EXPECT_EQ(removeFolderUnlessInUse(folder / "备份", "metadata.json"), FolderRemoval::removed);
	EXPECT_TRUE(fs::is_empty(folder.path()));
}

// One link leads to a folder and one to a file, both outside the backup. Following either would
// destroy data that is not part of it.
TEST(FolderRemoval, LinksGoButNotWhatTheyPointTo)
{
	const test::TempFolder folder;
	folder.write("备份/metadata.json", "x");
	folder.write("别处/key.json", "secret");
	std::error_code error;
	fs::create_directory_symlink(folder / "别处", folder / "备份/链接", error);
	fs::create_symlink(folder / "别处/key.json", folder / "备份/key.json", error);
	if (error)
		GTEST_SKIP() << "This system makes no links, and Windows's are tried apart.";

	EXPECT_EQ(removeFolderUnlessInUse(folder / "备份", "metadata.json"), FolderRemoval::removed);
	EXPECT_FALSE(fs::exists(folder / "备份"));
	EXPECT_EQ(folder.read("别处/key.json"), "secret");
}

TEST(FolderRemoval, ABackupThatIsALinkGoesAsALink)
{
	const test::TempFolder folder;
	for (const char *name : {"别处/metadata.json", "别处/配置/P/basic.ini", "别处/我的.txt"})
		folder.write(name, "x");
	std::error_code error;
	fs::create_directories(folder / "备份目录");
	fs::create_directory_symlink(folder / "别处", folder / "备份目录/链接", error);
	if (error)
		GTEST_SKIP() << "This system makes no links, and Windows's are tried apart.";

	// Here the path itself is the link, and metadata.json is seen through it. Removing the
	// contents first, as for a plain folder, would empty the target.
	EXPECT_EQ(removeFolderUnlessInUse(folder / "备份目录/链接", "metadata.json"), FolderRemoval::removed);
	EXPECT_TRUE(fs::is_empty(folder / "备份目录"));
	for (const char *name : {"别处/metadata.json", "别处/配置/P/basic.ini", "别处/我的.txt"})
		EXPECT_EQ(folder.read(name), "x") << name;
}

TEST(FolderRemoval, AMissingFolderIsAFailure)
{
	const test::TempFolder folder;
	EXPECT_NE(removeFolderUnlessInUse(folder / "gone", "metadata.json"), FolderRemoval::removed);
	// The failed call must not leave a folder behind either.
	EXPECT_TRUE(fs::is_empty(folder.path()));
}

} // namespace
} // namespace quelvar::platform
