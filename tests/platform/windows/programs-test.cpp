/*
 * Starts, holds, verifies and lists programs on the real system. The tests place copies of
 * prebuilt programs in a temporary folder under names with spaces and Chinese characters, and call
 * the platform functions on those. Whether a program started, and in which folder, is told by the
 * file that it leaves in its working folder. The listing test instead writes uninstall entries to
 * the registry and removes them again.
 */
#include "platform/processes.hpp"

#include "support/poll.hpp"
#include "support/temp-folder.hpp"

#include <gmock/gmock.h>
#include <windows.h>

namespace quelvar::test {
namespace {

using namespace platform;
using testing::Contains;
using testing::FieldsAre;

// PROGRAMS is a string literal defined outside this code; the compiler joins it with the file
// name.
constexpr const char *sample = PROGRAMS "sample-program.exe";
constexpr const char *signedSample = PROGRAMS "signed-program.exe";
constexpr const char *otherSample = PROGRAMS "other-program.exe"; // Signed by "Other Maker".

struct Programs : testing::Test {
	TempFolder folder;

	// Makes the parent folders as needed and gives the copy's path with backslashes. An existing
	// file of that name makes copy_file throw, so names must differ within a test.
	std::filesystem::path place(const char *program, std::string_view name) const
	{
		std::filesystem::path copy = (folder / name).make_preferred();
		std::filesystem::create_directories(copy.parent_path());
		std::filesystem::copy_file(program, copy);
		return copy;
	}

	// Polled, since the started program runs on its own and may write its file only after the
	// start function has returned.
	bool leavesItsFileIn(const std::string &where) const
	{
		return pollUntil([&] { return std::filesystem::exists(folder / (where + "/started.txt")); });
	}
};

TEST_F(Programs, StartDetachedInTheGivenFolder)
{
	const auto program = place(sample, "程序/直播伴侣 Launcher.exe");
	// The empty file is written only so that its folder exists. The launcher lies one level above,
	// so the two possible working folders can be told apart.
	const auto version = folder.write("程序/7.1/readme.txt", "").parent_path();
	EXPECT_TRUE(startDetached(program, version));
	EXPECT_TRUE(leavesItsFileIn("程序/7.1"));
	EXPECT_FALSE(startDetached(folder / "missing.exe", folder.path()));
}

TEST_F(Programs, StartElevatedInTheirOwnFolder)
{
	EXPECT_TRUE(startElevated(place(sample, "虚拟 声卡/setup.exe")));
	EXPECT_TRUE(leavesItsFileIn("虚拟 声卡"));
	EXPECT_FALSE(startElevated(folder / "missing.exe"));
}

// Nothing can take the place of a checked installer before it has started.
TEST_F(Programs, AHeldProgramStaysAsItIsButStarts)
{
	const auto program = place(sample, "虚拟声卡/pack/setup.exe");
	const auto folderOfIt = program.parent_path();
	const auto beside = folder.write("虚拟声卡/pack/readme.txt", "text");
	const auto inner = folder.write("虚拟声卡/pack/drivers/cable.inf", "text");
	// Kept to the end of the test, so the refusals and the start below all happen while the
	// program is held.
	auto hold = holdProgram(program);
	ASSERT_TRUE(hold);

	// Nothing beside it can become a library that it would load.
	const auto library = (folderOfIt / "version.dll").make_preferred();
	// Three ways to bring something new beside the program are tried: renaming a neighbour,
	// renaming a subfolder, and moving a file up out of that subfolder.
	EXPECT_FALSE(MoveFileW(beside.c_str(), library.c_str()));
	EXPECT_FALSE(MoveFileW(inner.parent_path().c_str(), (folderOfIt / "moved").c_str()));
	EXPECT_FALSE(MoveFileW(inner.c_str(), library.c_str()));
	// This open shares reading and writing itself, so it is the hold that has to turn the writer
	// away.
	const HANDLE rewriter = CreateFileW(beside.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
					    OPEN_EXISTING, 0, nullptr);
	EXPECT_EQ(rewriter, INVALID_HANDLE_VALUE);
	EXPECT_FALSE(std::filesystem::exists(library));

	const HANDLE writer = CreateFileW(program.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
					  OPEN_EXISTING, 0, nullptr);
	EXPECT_EQ(writer, INVALID_HANDLE_VALUE);
	// The exact error tells a file that is held from one that is missing or lacks rights.
	EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
	EXPECT_FALSE(DeleteFileW(program.c_str()));
	EXPECT_FALSE(MoveFileW(program.c_str(), (folder / "moved.exe").c_str()));
	// The folder must stay too, or another one could be put at the same path with a different
	// program in it.
	EXPECT_FALSE(MoveFileW(folderOfIt.c_str(), (folder / "虚拟声卡/moved").c_str()));
	EXPECT_FALSE(RemoveDirectoryW(folderOfIt.c_str()));
	EXPECT_TRUE(startElevated(program));
	EXPECT_TRUE(leavesItsFileIn("虚拟声卡/pack"));

	// Released, it leaves the program free again.
	const auto other = place(sample, "虚拟声卡/other/setup.exe");
	// The hold is a temporary here and ends with the statement, so the removal that follows must
	// succeed.
	EXPECT_TRUE(holdProgram(other));
	EXPECT_TRUE(std::filesystem::remove(other));
	EXPECT_TRUE(std::filesystem::remove(other.parent_path()));
	EXPECT_FALSE(holdProgram(other));
}

// The sample's certificate is its own. Wine trusts it, which Windows would not.
TEST_F(Programs, OnlyAnIntactSignatureIsValid)
{
	EXPECT_THAT(verifySignature(place(signedSample, "签名.exe")), FieldsAre(Signature::Valid, 0, "Sample"));
	EXPECT_THAT(verifySignature(place(otherSample, "其他.exe")), FieldsAre(Signature::Valid, 0, "Other Maker"));
	EXPECT_EQ(verifySignature(place(sample, "unsigned.exe")).verdict, Signature::Missing);
	EXPECT_EQ(verifySignature(folder.write("text.exe", "A sample, not a program.")).verdict, Signature::Missing);
	// Only a valid verdict is ruled out for a file that is not there; which other one it gets is
	// left open.
	EXPECT_NE(verifySignature(folder / "missing.exe").verdict, Signature::Valid);

	std::string bytes = folder.read("签名.exe");
	// One letter changes and the length stays, so the signature is still found but no longer
	// matches the contents. Should the text be missing, find gives npos and at throws instead of
	// changing some other byte.
	bytes.at(bytes.find("The sample was here.")) = 't';
	EXPECT_EQ(verifySignature(folder.write("tampered.exe", bytes)).verdict, Signature::Tampered);
}

TEST_F(Programs, AreListedFromTheRegistry)
{
	const std::wstring uninstall = LR"(SOFTWARE\Microsoft\Windows\CurrentVersion\Uninstall\)";
	// Creates the key if need be. The size counts bytes with the terminator.
	const auto set = [&uninstall](const wchar_t *key, const wchar_t *name, const std::wstring &text) {
		RegSetKeyValueW(HKEY_LOCAL_MACHINE, (uninstall + key).c_str(), name, REG_SZ, text.c_str(),
				static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t)));
	};
	set(L"QuelvarTest1", L"DisplayName", std::wstring(5000, L'x'));
	set(L"QuelvarTest2", L"DisplayName", L"直播伴侣 7.1");
	set(L"QuelvarTest2", L"InstallLocation", LR"(D:\软件\webcast_mate)");
	set(L"QuelvarTest3", L"DisplayName", L"No folder");

	// The entry with a name of 5000 characters has no expectation of its own; it must not keep the
	// ones after it from being listed. The keys are deleted before the result is judged.
	const std::vector<InstalledProgram> programs = installedPrograms();
	for (const wchar_t *key : {L"QuelvarTest1", L"QuelvarTest2", L"QuelvarTest3"})
		RegDeleteKeyW(HKEY_LOCAL_MACHINE, (uninstall + key).c_str());
	EXPECT_THAT(programs, Contains(FieldsAre("直播伴侣 7.1", std::filesystem::path(LR"(D:\软件\webcast_mate)"))));
	// An entry without InstallLocation is still listed, with an empty path.
	EXPECT_THAT(programs, Contains(FieldsAre("No folder", std::filesystem::path())));
}

} // namespace
} // namespace quelvar::test
