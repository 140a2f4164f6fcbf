#include "platform/folder-removal.hpp"

#include <windows.h>

namespace quelvar::platform {

namespace {

std::wstring finalPathOf(HANDLE handle)
{
	std::wstring path(MAX_PATH, L'\0');
	for (;;) {
		const DWORD length = GetFinalPathNameByHandleW(handle, path.data(), static_cast<DWORD>(path.size()), 0);
		if (length == 0)
			return {};
		const bool fits = length < path.size();
		path.resize(length);
		if (fits)
			return path;
	}
}

// Wine opens what a link to a file points to, whatever the flags say, and shows no link: the handle is the entry's
// own only when its name is the entry's in its folder.
bool isHandleOf(HANDLE entry, const std::filesystem::path &path)
{
	const HANDLE folder = CreateFileW(path.parent_path().c_str(), FILE_READ_ATTRIBUTES,
					  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
					  OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
	if (folder == INVALID_HANDLE_VALUE)
		return false;
	std::wstring expected = finalPathOf(folder);
	CloseHandle(folder);
	if (expected.empty())
		return false;
	if (expected.back() != L'\\')
		expected += L'\\';
	expected += path.filename().wstring();
	const std::wstring actual = finalPathOf(entry);
	return CompareStringOrdinal(expected.c_str(), -1, actual.c_str(), -1, TRUE) == CSTR_EQUAL;
}

} // namespace

// Everything goes through a handle of the entry itself, so that a link goes and what it points to stays: Wine's
// DeleteFileW removes the file that a link points to, and its RemoveDirectoryW the folder.
bool removeEntry(const std::filesystem::path &path)
{
	const DWORD attributes = GetFileAttributesW(path.c_str());
	if (attributes == INVALID_FILE_ATTRIBUTES)
		return GetLastError() == ERROR_FILE_NOT_FOUND;
	const HANDLE entry = CreateFileW(path.c_str(), DELETE | FILE_WRITE_ATTRIBUTES,
					 FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
					 FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS, nullptr);
	if (entry == INVALID_HANDLE_VALUE)
		return false;
	if (!isHandleOf(entry, path)) {
		CloseHandle(entry);
		return false;
	}

	// Files copied from a read-only medium keep its flag, which deletion refuses.
	bool removable = true;
	if ((attributes & FILE_ATTRIBUTE_READONLY) != 0) {
		FILE_BASIC_INFO basic = {};
		const DWORD writable = attributes & ~FILE_ATTRIBUTE_READONLY;
		basic.FileAttributes = writable != 0 ? writable : FILE_ATTRIBUTE_NORMAL;
		removable = SetFileInformationByHandle(entry, FileBasicInfo, &basic, sizeof(basic));
	}
	FILE_DISPOSITION_INFO disposition = {TRUE};
	removable =
		removable && SetFileInformationByHandle(entry, FileDispositionInfo, &disposition, sizeof(disposition));
	CloseHandle(entry);
	return removable;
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
