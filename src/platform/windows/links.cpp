#include "platform/links.hpp"

#include <windows.h>

namespace quelvar::platform {

bool isLink(const std::filesystem::path &path)
{
	const DWORD attributes = GetFileAttributesW(path.c_str());
	return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
}

} // namespace quelvar::platform
