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
	fs::create_directories(folder / "备份/空");

	EXPECT_EQ(removeFolderUnlessInUse(folder / "备份", "metadata.json"), FolderRemoval::removed);
	EXPECT_TRUE(fs::is_empty(folder.path()));
}

TEST(FolderRemoval, AMissingFolderIsAFailure)
{
	const test::TempFolder folder;
	EXPECT_NE(removeFolderUnlessInUse(folder / "gone", "metadata.json"), FolderRemoval::removed);
	EXPECT_TRUE(fs::is_empty(folder.path()));
}

} // namespace
} // namespace quelvar::platform
