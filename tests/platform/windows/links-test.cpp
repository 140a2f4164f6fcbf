#include "platform/folder-removal.hpp"
#include "platform/links.hpp"
#include "support/temp-folder.hpp"

#include <gmock/gmock.h>

#include <windows.h>

#include <chrono>
#include <functional>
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

// Wine's Unix programs run apart from its own, so what they do is waited for.
bool runOnUnix(const std::wstring &program, const std::wstring &arguments, const std::function<bool()> &done)
{
	std::wstring command = L"Z:\\bin\\" + program + L' ' + arguments;
	STARTUPINFOW startup = {};
	startup.cb = sizeof(startup);
	PROCESS_INFORMATION process = {};
	if (!CreateProcessW((L"Z:\\bin\\" + program).c_str(), command.data(), nullptr, nullptr, FALSE, 0, nullptr,
			    nullptr, &startup, &process))
		return false;
	CloseHandle(process.hThread);
	CloseHandle(process.hProcess);
	for (int attempt = 0; attempt < 500 && !done(); ++attempt)
		std::this_thread::sleep_for(10ms);
	return done();
}

bool isThere(const fs::path &entry)
{
	return GetFileAttributesW(entry.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// Wine shows a Unix link to a folder as a reparse point, but makes none itself.
class UnixLink {
public:
	UnixLink(const fs::path &target, fs::path link) : link(std::move(link))
	{
		made = runOnUnix(L"ln", L"-s \"" + unixPathOf(target) + L"\" \"" + unixPathOf(this->link) + L'"',
				 [this] { return isThere(this->link); });
	}
	UnixLink(const UnixLink &) = delete;
	UnixLink &operator=(const UnixLink &) = delete;
	~UnixLink()
	{
		runOnUnix(L"rm", L"-f \"" + unixPathOf(link) + L'"', [this] { return !isThere(link); });
	}

	bool made = false;

private:
	fs::path link;
};

// Windows removes a link as a link. Wine removes the folder that a link points to instead, when that is empty, and so
// cannot remove the link; it shows a link to a file as the file itself, and its deletion removed the file. Either
// way, what the link points to must stay whole.
TEST(Links, ALinkInABackupIsNotFollowedWhenTheBackupIsDeleted)
{
	for (const auto &[target, name] :
	     {std::pair("别处", "备份/链接"), std::pair("别处/key.json", "备份/key.json")}) {
		const test::TempFolder folder;
		folder.write("备份/metadata.json", "x");
		folder.write("别处/key.json", "secret");
		const UnixLink link(folder / target, folder / name);
		ASSERT_TRUE(link.made) << name;
		EXPECT_FALSE(isLink(folder / target)) << name;
		EXPECT_FALSE(isLink(folder / "备份/metadata.json")) << name;

		const FolderRemoval removal = removeFolderUnlessInUse(folder / "备份", "metadata.json");
		EXPECT_EQ(folder.read("别处/key.json"), "secret") << name;
		EXPECT_EQ(isThere(folder / "备份/metadata.json"), removal != FolderRemoval::removed) << name;
	}
}

// Windows removes such a link itself. Wine opens what the link points to whatever the flags say, so that the
// backup cannot go; what the link points to stays whole all the same.
TEST(Links, ABackupThatIsALinkIsNotFollowedWhenItIsDeleted)
{
	const test::TempFolder folder;
	for (const char *name : {"别处/metadata.json", "别处/配置/P/basic.ini", "别处/我的.txt"})
		folder.write(name, "x");
	fs::create_directories(folder / "备份目录");
	const UnixLink link(folder / "别处", folder / "备份目录/链接");
	ASSERT_TRUE(link.made);
	ASSERT_TRUE(isLink(folder / "备份目录/链接"));

	const FolderRemoval removal = removeFolderUnlessInUse(folder / "备份目录/链接", "metadata.json");
	for (const char *name : {"别处/metadata.json", "别处/配置/P/basic.ini", "别处/我的.txt"})
		EXPECT_EQ(folder.read(name), "x") << name;
	EXPECT_EQ(isThere(folder / "备份目录/链接"), removal != FolderRemoval::removed);
}

} // namespace
} // namespace quelvar::platform
