/*
 * Removes one file or empty folder; one that is already gone counts as removed.
 */
#include "platform/folder-removal.hpp"

namespace quelvar::platform {

bool removeEntry(const std::filesystem::path &path)
{
	std::error_code error;
	std::filesystem::remove(path, error);
	return !error;
}

bool isOpenElsewhere(const std::filesystem::path &)
{
	return false;
}

} // namespace quelvar::platform
