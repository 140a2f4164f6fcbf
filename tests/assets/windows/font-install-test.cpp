/*
 * Installs a generated font through installFontFile() on the real system and checks the copied
 * file, the registry value and whether Windows has the font loaded. The system's folder is tried
 * first and the user's second; the tests block one or both to force the later paths. Since all
 * this outlives the process, the fixture cleans up before and after each test.
 */
#include "assets/import/font-install.hpp"

#include "platform/font-store.hpp"
#include "platform/text.hpp"
#include "platform/windows/wide.hpp"
#include "support/font-builder.hpp"
#include "support/temp-folder.hpp"

#include <gtest/gtest.h>

#include <windows.h>

namespace quelvar::test {
namespace {

namespace fs = std::filesystem;
using namespace platform;

constexpr const wchar_t *fontsKey = L"SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\Fonts";

// A missing value leaves the zeroed buffer as it is and so reads as "", which is how the tests
// check that nothing was registered.
std::string registryValue(HKEY hive, const std::string &name)
{
	wchar_t data[MAX_PATH] = {};
	// The size is in bytes, not in characters.
	DWORD size = sizeof(data);
	RegGetValueW(hive, fontsKey, toWide(name).c_str(), RRF_RT_REG_SZ, nullptr, data, &size);
	return fromWide(data);
}

// The system is the same from one run to the next, so the test removes what it installs, before and after.
class FontInstall : public testing::Test {
protected:
	void SetUp() override { TearDown(); }

	void TearDown() override
	{
		for (const fs::path &file :
		     {system / "regular.ttf", system / "bold.TTC", system / "own.otf", user / "own.otf"}) {
			// Windows can keep the file of a loaded font in use, so it is unloaded before it is
			// removed.
			unloadFont(file, FontReach::AllProcesses);
			// Also removes the empty folders that some tests put in a font's place.
			fs::remove(file);
		}
		for (const HKEY hive : {HKEY_LOCAL_MACHINE, HKEY_CURRENT_USER}) {
			for (const char *name :
			     {"像素体 (TrueType)", "像素体 bold (TrueType)", "像素体 (OpenType)", "显示名 (TrueType)"})
				RegDeleteKeyValueW(hive, fontsKey, toWide(name).c_str());
		}
	}

	FontInstallResult install(const std::string &name) const
	{
		// The display name differs from the family name inside the font, so the tests can tell
		// which of the two was registered.
		return installFontFile({folder.write(name, font), "显示名", "Pixel Sans"});
	}

	const TempFolder folder;
	// Wine answers with the family name that it was asked for, unless that is the font's full name.
	const std::string font = workingFont({{u"像素体"}, {.text = u"Pixel Sans", .nameId = 4}});
	const fs::path system = fontsFolder(FontScope::System);
	const fs::path user = fontsFolder(FontScope::User);
};

TEST_F(FontInstall, GoesIntoTheSystemsFolderUnderItsChineseName)
{
	const FontInstallResult result = install("regular.ttf");
	EXPECT_TRUE(result.installed);
	EXPECT_EQ(result.name, "像素体");
	EXPECT_EQ(findInstalledFont("regular.ttf"), system / "regular.ttf");
	EXPECT_EQ(fs::file_size(system / "regular.ttf"), font.size());

	// A second file of the family does not take the first one's value.
	EXPECT_TRUE(install("bold.TTC").installed);
	// The name on its own is taken by the first file, so the second one's gets its file's stem,
	// "bold", added. In the system's folder the value is the bare file name; in the user's it is
	// the full path.
	EXPECT_EQ(registryValue(HKEY_LOCAL_MACHINE, "像素体 (TrueType)"), "regular.ttf");
	EXPECT_EQ(registryValue(HKEY_LOCAL_MACHINE, "像素体 bold (TrueType)"), "bold.TTC");

	// It is the installed copies that are loaded, and the downloads no longer.
	EXPECT_EQ(faceNameOf("Pixel Sans"), "像素体");
	// This unloads the installed paths only. Had the download in the temporary folder stayed
	// loaded, Windows would still know the family.
	TearDown();
	EXPECT_EQ(faceNameOf("Pixel Sans"), "Pixel Sans");
}

TEST_F(FontInstall, FallsBackOnTheUsersFolder)
{
	// A folder of the same name keeps the file from being copied there.
	fs::create_directory(system / "own.otf");
	const FontInstallResult result = install("own.otf");
	EXPECT_TRUE(result.installed);
	EXPECT_TRUE(result.systemCopyError);
	EXPECT_EQ(findInstalledFont("own.otf"), user / "own.otf");
	EXPECT_EQ(registryValue(HKEY_CURRENT_USER, "像素体 (OpenType)"), toUtf8(user) + "\\own.otf");
	EXPECT_EQ(registryValue(HKEY_LOCAL_MACHINE, "像素体 (OpenType)"), "");

	// By now both places are taken, the system's by the folder and the user's by the first copy.
	EXPECT_FALSE(install("own.otf").installed);
}

TEST_F(FontInstall, OnlyWhatTheSystemLoadsIsInstalled)
{
	const FontInstallResult result = installFontFile({folder.write("regular.ttf", "not a font"), "显示名", ""});
	EXPECT_FALSE(result.installed);
	EXPECT_EQ(result.problem, FontInstallProblem::NotAFont);
	EXPECT_EQ(findInstalledFont("regular.ttf"), "");
	EXPECT_EQ(registryValue(HKEY_LOCAL_MACHINE, "显示名 (TrueType)"), "");
	EXPECT_EQ(registryValue(HKEY_CURRENT_USER, "显示名 (TrueType)"), "");
}

// Points the user's local application data where the system cannot find it, for as long as it lives.
class LocalAppDataLost {
public:
	LocalAppDataLost()
	{
		DWORD size = sizeof(kept);
		// Read without expanding variables, so that the destructor can write back exactly the text
		// that was there.
		wasThere = RegGetValueW(HKEY_CURRENT_USER, folders, name, RRF_RT_REG_EXPAND_SZ | RRF_NOEXPAND, nullptr,
					kept, &size) == ERROR_SUCCESS;
		set(L"%NO_SUCH_VARIABLE%\\Local");
	}

	~LocalAppDataLost()
	{
		if (wasThere)
			set(kept);
		else
			RegDeleteKeyValueW(HKEY_CURRENT_USER, folders, name);
	}

private:
	void set(const std::wstring &value) const
	{
		// The size counts bytes and includes the terminating null: the 24 characters of the broken
		// path make 25 * 2 = 50.
		RegSetKeyValueW(HKEY_CURRENT_USER, folders, name, REG_EXPAND_SZ, value.c_str(),
				static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
	}

	static constexpr const wchar_t *folders =
		L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\User Shell Folders";
	static constexpr const wchar_t *name = L"Local AppData";
	wchar_t kept[MAX_PATH] = {};
	bool wasThere = false;
};

TEST_F(FontInstall, FailsWhenNoFontsFolderIsLeft)
{
	fs::create_directory(system / "own.otf");
	FontInstallResult result;
	{
		// The inner scope ends before the checks, so findInstalledFont() below looks in the user's
		// real folder again.
		const LocalAppDataLost lost;
		ASSERT_EQ(fontsFolder(FontScope::User), "");
		result = install("own.otf");
	}
	EXPECT_FALSE(result.installed);
	EXPECT_EQ(result.problem, FontInstallProblem::NoFontsFolder);
	// An unexpanded variable must not be used as a relative path, nor an empty folder as the root
	// of the drive.
	EXPECT_FALSE(fs::exists("%NO_SUCH_VARIABLE%"));
	EXPECT_FALSE(fs::exists("C:/Microsoft"));
	EXPECT_EQ(findInstalledFont("own.otf"), "");
	EXPECT_EQ(registryValue(HKEY_CURRENT_USER, "像素体 (OpenType)"), "");
}

} // namespace
} // namespace quelvar::test
