#include "platform/folder-removal.hpp"

#include <windows.h>

namespace quelvar::platform {

bool removeEntry(const std::filesystem::path &path)
{
	const DWORD attributes = GetFileAttributesW(path.c_str());
	if (attributes == INVALID_FILE_ATTRIBUTES)
		return GetLastError() == ERROR_FILE_NOT_FOUND;
	// Files copied from a read-only medium keep its flag, which both calls below refuse.
	if ((attributes & FILE_ATTRIBUTE_READONLY) != 0) {
		const DWORD writable = attributes & ~FILE_ATTRIBUTE_READONLY;
		if (!SetFileAttributesW(path.c_str(), writable != 0 ? writable : FILE_ATTRIBUTE_NORMAL))
			return false;
	}
	// A junction or a link to a folder goes as a folder, and what it points to stays.
	return (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ? RemoveDirectoryW(path.c_str())
							    : DeleteFileW(path.c_str());
}

bool isOpenElsewhere(const std::filesystem::path &file)
{
	const HANDLE alone =
		CreateFileW(file.c_str(), DELETE, 0, nullptr, OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
	if (alone == INVALID_HANDLE_VALUE)
		return GetLastError() == ERROR_SHARING_VIOLATION;
	CloseHandle(alone);
	return false;
}

} // namespace quelvar::platform
