/*
 * Tells a symbolic link by its own status; a path that cannot be examined is none.
 */
#include "platform/links.hpp"

namespace quelvar::platform {

bool isLink(const std::filesystem::path &path)
{
	std::error_code error;
	return std::filesystem::is_symlink(std::filesystem::symlink_status(path, error));
}

} // namespace quelvar::platform
