/*
 * Registers fonts in the real registry and reads the values back, for the system's hive and the
 * user's. The tests take each value out as they check it, through takeValue, so that a later run
 * finds the names free. The last one opens a window of its own to see that a font change is
 * announced.
 */
#include "platform/font-store.hpp"

#include <gmock/gmock.h>

#include <windows.h>

namespace quelvar::platform {
namespace {

constexpr const wchar_t *fontsKey = L"SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\Fonts";
constexpr const wchar_t *valueName = L"登记 (TrueType)";

// Reads a value and deletes it in one go. A missing value gives an empty string, since the buffer
// starts zeroed.
std::wstring takeValue(HKEY hive, const wchar_t *name = valueName)
{
	wchar_t data[MAX_PATH] = {};
	DWORD size = sizeof(data);
	RegGetValueW(hive, fontsKey, name, RRF_RT_REG_SZ, nullptr, data, &size);
	RegDeleteKeyValueW(hive, fontsKey, name);
	return data;
}

TEST(FontRegistry, EachScopeHasItsOwnHive)
{
	ASSERT_EQ(widestFontScope(), FontScope::System) << "Under Wine every process is an administrator's.";
	EXPECT_TRUE(std::filesystem::equivalent(fontsFolder(FontScope::System), "C:/Windows/Fonts"));

	const FontRegistration system(FontScope::System, "登记", L"C:/Fonts/字.ttf");
	const FontRegistration user(FontScope::User, "登记", L"C:/Fonts/字.ttf");
	EXPECT_TRUE(registerFont(system));
	EXPECT_TRUE(isFontRegistered(system));
	// Asked before the user's registration, so a lookup that mixed up the hives would show here.
	EXPECT_FALSE(isFontRegistered(user));
	EXPECT_TRUE(registerFont(user));
	// The system's value holds only the file name, the user's the full path with backslashes,
	// although both were registered from the same path.
	EXPECT_EQ(takeValue(HKEY_LOCAL_MACHINE), L"字.ttf");
	EXPECT_EQ(takeValue(HKEY_CURRENT_USER), L"C:\\Fonts\\字.ttf");
}

TEST(FontRegistry, AValueThatExistsIsNeverReplacedButJoined)
{
	// As an installed font of the family would have it, whether the system's or the user's, even when its file is
	// gone. A family of its own, since the tests run side by side in one registry.
	constexpr const wchar_t *installed = L"已装 (TrueType)";
	constexpr const wchar_t *beside = L"已装 字 (TrueType)";
	// In each hive the plain family name is occupied first. The registration must then go under
	// the second name, which adds the file's stem to the family, and leave the first value as it
	// was.
	for (const auto &[scope, hive, data] :
	     {std::tuple(FontScope::System, HKEY_LOCAL_MACHINE, L"字.ttf"),
	      std::tuple(FontScope::User, HKEY_CURRENT_USER, L"C:\\Backup\\字.ttf")}) {
		const std::wstring theirs = L"C:\\Windows\\Fonts\\theirs.ttf";
		// The size is in bytes and includes the terminator: 27 characters give 28 * 2 = 56.
		ASSERT_EQ(RegSetKeyValueW(hive, fontsKey, installed, REG_SZ, theirs.c_str(),
					  static_cast<DWORD>((theirs.size() + 1) * sizeof(wchar_t))),
			  ERROR_SUCCESS);
		const FontRegistration registration(scope, "已装", L"C:/Backup/字.ttf");
		EXPECT_TRUE(registerFont(registration));
		EXPECT_FALSE(registerFont(registration)) << "Both names are taken now.";
		EXPECT_EQ(takeValue(hive, installed), theirs);
		EXPECT_EQ(takeValue(hive, beside), data);
	}
}

TEST(FontRegistry, TopLevelWindowsHearOfAChange)
{
	// Static because a window procedure is a plain function pointer, so the lambda can capture
	// nothing.
	static bool heard = false;
	WNDCLASSW type = {};
	type.lpszClassName = L"FontListener";
	type.lpfnWndProc = [](HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
		// Or-ed in, so that messages that come later do not clear it.
		heard |= message == WM_FONTCHANGE;
		return DefWindowProcW(window, message, wParam, lParam);
	};
	RegisterClassW(&type);
	HWND window =
		CreateWindowW(type.lpszClassName, L"", WS_OVERLAPPED, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);

	// A window of the calling thread is told at once.
	announceFontChange();
	EXPECT_TRUE(heard);
	DestroyWindow(window);
}

} // namespace
} // namespace quelvar::platform
