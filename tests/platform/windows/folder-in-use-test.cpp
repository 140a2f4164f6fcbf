#include "platform/folder-removal.hpp"
#include "support/temp-folder.hpp"

#include <gmock/gmock.h>

#include <windows.h>

#include <vector>

namespace quelvar::platform {
namespace {

namespace fs = std::filesystem;

const std::vector<std::string> backupFiles = {"备份/metadata.json", "备份/a.txt", "备份/素材/媒体/clip.mp4",
					      "备份/场景/a.json"};

std::vector<std::string> existing(const test::TempFolder &folder)
{
	std::vector<std::string> found;
	for (const std::string &name : backupFiles) {
		if (fs::exists(folder / name))
			found.push_back(name);
	}
	return found;
}

HANDLE hold(const fs::path &file, DWORD sharing)
{
	return CreateFileW(file.c_str(), GENERIC_READ, sharing, nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS,
			   nullptr);
}

// As a media source of a restored scene holds a file of the backup, or an indexer or a virus scanner, which give
// leave to delete it, wherever it lies.
TEST(FolderRemoval, ABackupWithAnOpenFileIsKeptWhole)
{
	for (const DWORD sharing :
	     {FILE_SHARE_READ | FILE_SHARE_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE}) {
		for (const char *heldFile : {"备份/a.txt", "备份/素材/媒体/clip.mp4"}) {
			const test::TempFolder folder;
			for (const std::string &name : backupFiles)
				folder.write(name, "x");
			const HANDLE held = hold(folder / heldFile, sharing);
			ASSERT_NE(held, INVALID_HANDLE_VALUE);

			EXPECT_EQ(removeFolderUnlessInUse(folder / "备份", "metadata.json"), FolderRemoval::inUse);
			CloseHandle(held);
			EXPECT_EQ(existing(folder), backupFiles) << heldFile << ' ' << sharing;
			EXPECT_FALSE(fs::exists(folder / "备份.deleting"));

			EXPECT_EQ(removeFolderUnlessInUse(folder / "备份", "metadata.json"), FolderRemoval::removed);
			EXPECT_TRUE(fs::is_empty(folder.path()));
		}
	}
}

// A folder that is held, as one being watched, stays until it is let go, and with it the backup.
TEST(FolderRemoval, AFolderThatCannotGoKeepsTheBackupListed)
{
	const test::TempFolder folder;
	for (const std::string &name : backupFiles)
		folder.write(name, "x");
	const HANDLE held = hold(folder / "备份/素材", FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE);
	ASSERT_NE(held, INVALID_HANDLE_VALUE);

	EXPECT_EQ(removeFolderUnlessInUse(folder / "备份", "metadata.json"), FolderRemoval::failed);
	CloseHandle(held);
	EXPECT_TRUE(fs::exists(folder / "备份/metadata.json"));
	EXPECT_FALSE(fs::exists(folder / "备份.deleting"));

	EXPECT_EQ(removeFolderUnlessInUse(folder / "备份", "metadata.json"), FolderRemoval::removed);
	EXPECT_TRUE(fs::is_empty(folder.path()));
}

// As copied from a read-only medium.
TEST(FolderRemoval, ReadOnlyFilesAndFoldersGoToo)
{
	const test::TempFolder folder;
	for (const std::string &name : backupFiles) {
		folder.write(name, "x");
		ASSERT_TRUE(SetFileAttributesW((folder / name).c_str(), FILE_ATTRIBUTE_READONLY));
	}
	ASSERT_TRUE(SetFileAttributesW((folder / "备份/素材").c_str(), FILE_ATTRIBUTE_READONLY));

	EXPECT_EQ(removeFolderUnlessInUse(folder / "备份", "metadata.json"), FolderRemoval::removed);
	EXPECT_TRUE(fs::is_empty(folder.path()));
}

} // namespace
} // namespace quelvar::platform
