#include "platform/folder-removal.hpp"
#include "platform/links.hpp"
#include "support/temp-folder.hpp"

#include <gmock/gmock.h>

#include <windows.h>

#include <chrono>
#include <thread>

namespace quelvar::platform {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

std::wstring unixPathOf(const fs::path &path)
{
	using ToUnix = char *(CDECL *)(const wchar_t *);
	const auto toUnix = reinterpret_cast<ToUnix>(
		reinterpret_cast<void *>(GetProcAddress(GetModuleHandleW(L"kernel32"), "wine_get_unix_file_name")));
	char *unix = toUnix ? toUnix(path.c_str()) : nullptr;
	const std::wstring result =
		unix ? fs::path(std::u8string(reinterpret_cast<const char8_t *>(unix))).wstring() : std::wstring();
	HeapFree(GetProcessHeap(), 0, unix);
	return result;
}

// Wine shows a Unix link to a folder as a reparse point, but makes none itself. Its Unix programs run apart, so the
// link is waited for.
bool makeFolderLink(const fs::path &target, const fs::path &link)
{
	std::wstring command = L"Z:\\bin\\ln -s \"" + unixPathOf(target) + L"\" \"" + unixPathOf(link) + L"\"";
	STARTUPINFOW startup = {};
	startup.cb = sizeof(startup);
	PROCESS_INFORMATION process = {};
	if (!CreateProcessW(L"Z:\\bin\\ln", command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
			    &process))
		return false;
	CloseHandle(process.hThread);
	CloseHandle(process.hProcess);
	for (int attempt = 0; attempt < 500 && !isLink(link); ++attempt)
		std::this_thread::sleep_for(10ms);
	return isLink(link);
}

// Windows removes such a link as an empty folder. Wine removes the folder that it points to instead, when that is
// empty, and so cannot remove the link; but what the folder holds stays there too.
TEST(Links, AFolderLinkIsNotFollowedWhenABackupIsDeleted)
{
	const test::TempFolder folder;
	folder.write("备份/metadata.json", "x");
	folder.write("别处/key.json", "secret");
	ASSERT_TRUE(makeFolderLink(folder / "别处", folder / "备份/链接"));
	EXPECT_FALSE(isLink(folder / "别处"));
	EXPECT_FALSE(isLink(folder / "备份/metadata.json"));

	const FolderRemoval removal = removeFolderUnlessInUse(folder / "备份", "metadata.json");
	EXPECT_EQ(folder.read("别处/key.json"), "secret");
	EXPECT_EQ(fs::exists(folder / "备份/metadata.json"), removal != FolderRemoval::removed);
}

} // namespace
} // namespace quelvar::platform
