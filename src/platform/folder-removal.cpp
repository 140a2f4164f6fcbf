#include "platform/folder-removal.hpp"

namespace quelvar::platform {
namespace {

namespace fs = std::filesystem;

bool removeAllBut(const fs::path &folder, const fs::path &kept)
{
	std::error_code error;
	for (fs::directory_iterator entry(folder, error); !error && entry != fs::directory_iterator();
	     entry.increment(error)) {
		if (entry->path().filename() != kept &&
		    fs::remove_all(entry->path(), error) == static_cast<std::uintmax_t>(-1))
			return false;
	}
	return !error;
}

bool removeOne(const fs::path &path)
{
	std::error_code error;
	fs::remove(path, error);
	return !error;
}

} // namespace

FolderRemoval removeFolderUnlessInUse(const fs::path &folder, const fs::path &last)
{
	fs::path renamed = folder;
	renamed += ".deleting";
	std::error_code error;
	if (fs::exists(renamed, error) || error)
		return FolderRemoval::failed;
	fs::rename(folder, renamed, error);
	if (error)
		return FolderRemoval::inUse;

	if (removeAllBut(renamed, last) && removeOne(renamed / last) && removeOne(renamed))
		return FolderRemoval::removed;
	fs::rename(renamed, folder, error);
	return FolderRemoval::failed;
}

} // namespace quelvar::platform
