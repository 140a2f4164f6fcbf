#include "platform/file-copy.hpp"

#include <windows.h>

namespace quelvar::platform {
namespace {

DWORD CALLBACK onProgress(LARGE_INTEGER, LARGE_INTEGER, LARGE_INTEGER, LARGE_INTEGER, DWORD, DWORD, HANDLE, HANDLE,
			  void *shouldStop)
{
	return (*static_cast<std::function<bool()> *>(shouldStop))() ? PROGRESS_CANCEL : PROGRESS_CONTINUE;
}

} // namespace

bool copyFileUnlessStopped(const std::filesystem::path &from, const std::filesystem::path &to,
			   std::function<bool()> shouldStop)
{
	// Without the flag, an encrypted file could not be copied to a memory stick.
	if (shouldStop() || !CopyFileExW(from.c_str(), to.c_str(), onProgress, &shouldStop, nullptr,
					 COPY_FILE_ALLOW_DECRYPTED_DESTINATION))
		return false;

	// The attributes are copied too. A hidden file in a backup would be passed over by the restore.
	SetFileAttributesW(to.c_str(), FILE_ATTRIBUTE_ARCHIVE);
	return true;
}

} // namespace quelvar::platform
