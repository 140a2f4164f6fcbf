#include "platform/folder-removal.hpp"
#include "support/temp-folder.hpp"

#include <gmock/gmock.h>

#include <windows.h>

namespace quelvar::platform {
namespace {

namespace fs = std::filesystem;

// As a media source of a restored scene holds a file of the backup.
TEST(FolderRemoval, ABackupWithAnOpenFileIsKeptWhole)
{
	const test::TempFolder folder;
	const char *names[] = {"备份/metadata.json", "备份/a.txt", "备份/素材/媒体/clip.mp4", "备份/场景/a.json"};
	for (const char *name : names)
		folder.write(name, "x");
	const HANDLE held = CreateFileW((folder / "备份/素材/媒体/clip.mp4").c_str(), GENERIC_READ,
					FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
	ASSERT_NE(held, INVALID_HANDLE_VALUE);

	EXPECT_NE(removeFolderUnlessInUse(folder / "备份", "metadata.json"), FolderRemoval::removed);
	CloseHandle(held);
	EXPECT_TRUE(fs::exists(folder / "备份/metadata.json"));
	EXPECT_TRUE(fs::exists(folder / "备份/素材/媒体/clip.mp4"));
	EXPECT_FALSE(fs::exists(folder / "备份.deleting"));

	EXPECT_EQ(removeFolderUnlessInUse(folder / "备份", "metadata.json"), FolderRemoval::removed);
	EXPECT_TRUE(fs::is_empty(folder.path()));
}

} // namespace
} // namespace quelvar::platform
