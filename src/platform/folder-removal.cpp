#include "platform/folder-removal.hpp"

#include "platform/links.hpp"

#include <algorithm>
#include <vector>

namespace quelvar::platform {
namespace {

namespace fs = std::filesystem;

std::vector<fs::path> entriesBut(const fs::path &folder, const fs::path &kept, std::error_code &error)
{
	std::vector<fs::path> entries;
	for (fs::directory_iterator entry(folder, error); !error && entry != fs::directory_iterator();
	     entry.increment(error)) {
		if (entry->path().filename() != kept)
			entries.push_back(entry->path());
	}
	return entries;
}

bool isFolder(const fs::path &entry)
{
	std::error_code notAFolder;
	return !isLink(entry) && fs::is_directory(entry, notAFolder);
}

// Each entry is visited once, and no link is followed, so both end.
bool isAnyFileOpenElsewhere(const fs::path &folder)
{
	std::error_code error;
	const std::vector<fs::path> entries = entriesBut(folder, {}, error);
	return std::ranges::any_of(entries, [](const fs::path &entry) {
		return isFolder(entry) ? isAnyFileOpenElsewhere(entry) : isOpenElsewhere(entry);
	});
}

// A file that is opened after the look above, with leave to delete it, stays listed until its reader lets go, which
// the last look here finds.
bool removeAllBut(const fs::path &folder, const fs::path &kept)
{
	std::error_code error;
	const std::vector<fs::path> entries = entriesBut(folder, kept, error);
	const auto removeWhole = [](const fs::path &entry) {
		return (!isFolder(entry) || removeAllBut(entry, {})) && removeEntry(entry);
	};
	if (error || !std::ranges::all_of(entries, removeWhole))
		return false;
	return entriesBut(folder, kept, error).empty() && !error;
}

} // namespace

FolderRemoval removeFolderUnlessInUse(const fs::path &folder, const fs::path &last)
{
	// Like every entry in it, a folder that is a link goes as a link: what it points to is not the backup's.
	if (isLink(folder))
		return removeEntry(folder) ? FolderRemoval::removed : FolderRemoval::failed;

	fs::path renamed = folder;
	renamed += ".deleting";
	std::error_code error;
	if (fs::exists(renamed, error) || error)
		return FolderRemoval::failed;
	fs::rename(folder, renamed, error);
	if (error)
		return FolderRemoval::inUse;
	if (isAnyFileOpenElsewhere(renamed)) {
		fs::rename(renamed, folder, error);
		return FolderRemoval::inUse;
	}

	if (removeAllBut(renamed, last) && removeEntry(renamed / last) && removeEntry(renamed))
		return FolderRemoval::removed;
	fs::rename(renamed, folder, error);
	return FolderRemoval::failed;
}

} // namespace quelvar::platform
