#include "platform/font-store.hpp"

#include "platform/text.hpp"
#include "platform/windows/wide.hpp"

#include <windows.h>

#include <shlobj.h>

namespace quelvar::platform {

namespace fs = std::filesystem;

namespace {

constexpr const wchar_t *fontsKey = L"SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\Fonts";

HKEY hiveOf(FontScope scope)
{
	return scope == FontScope::System ? HKEY_LOCAL_MACHINE : HKEY_CURRENT_USER;
}

bool hasValue(FontScope scope, const std::string &name)
{
	return RegGetValueW(hiveOf(scope), fontsKey, toWide(name).c_str(), RRF_RT_ANY, nullptr, nullptr, nullptr) ==
	       ERROR_SUCCESS;
}

DWORD flagsFor(FontReach reach)
{
	return reach == FontReach::ThisProcess ? FR_PRIVATE : 0;
}

int CALLBACK enumLocalizedFaceProc(const LOGFONTW *font, const TEXTMETRICW *, DWORD, LPARAM found)
{
	const std::string face = fromWide(font->lfFaceName);
	if (isAscii(face))
		return 1;
	*reinterpret_cast<std::string *>(found) = face;
	return 0;
}

} // namespace

FontScope widestFontScope()
{
	alignas(SID) BYTE administrators[SECURITY_MAX_SID_SIZE];
	DWORD size = sizeof(administrators);
	BOOL isMember = FALSE;
	const bool known = CreateWellKnownSid(WinBuiltinAdministratorsSid, nullptr, administrators, &size) &&
			   CheckTokenMembership(nullptr, administrators, &isMember);
	return known && isMember ? FontScope::System : FontScope::User;
}

fs::path fontsFolder(FontScope scope)
{
	wchar_t base[MAX_PATH] = {};
	if (scope == FontScope::System) {
		const UINT length = GetWindowsDirectoryW(base, MAX_PATH);
		return length > 0 && length < MAX_PATH ? fs::path(std::wstring(base) + L"\\Fonts") : fs::path();
	}
	const HRESULT found = SHGetFolderPathW(nullptr, CSIDL_LOCAL_APPDATA, nullptr, SHGFP_TYPE_CURRENT, base);
	return found == S_OK && base[0] ? fs::path(std::wstring(base) + L"\\Microsoft\\Windows\\Fonts") : fs::path();
}

std::vector<fs::path> fontSearchFolders()
{
	std::vector<fs::path> folders;
	if (const fs::path system = fontsFolder(FontScope::System); !system.empty())
		folders.push_back(system);
	std::error_code error;
	if (const fs::path own = fontsFolder(FontScope::User); fs::is_directory(own, error))
		folders.push_back(own);
	return folders;
}

int loadFont(const fs::path &file, FontReach reach)
{
	return AddFontResourceExW(file.c_str(), flagsFor(reach), nullptr);
}

void unloadFont(const fs::path &file, FontReach reach)
{
	RemoveFontResourceExW(file.c_str(), flagsFor(reach), nullptr);
}

void announceFontChange()
{
	SendNotifyMessageW(HWND_BROADCAST, WM_FONTCHANGE, 0, 0);
}

std::string localizedFaceName(const std::string &family)
{
	// An empty name would enumerate every family.
	const std::wstring name = toWide(family);
	if (name.empty() || name.size() >= LF_FACESIZE)
		return {};

	LOGFONTW wanted = {};
	wanted.lfCharSet = DEFAULT_CHARSET;
	name.copy(wanted.lfFaceName, name.size());

	std::string found;
	if (HDC screen = GetDC(nullptr)) {
		EnumFontFamiliesExW(screen, &wanted, enumLocalizedFaceProc, reinterpret_cast<LPARAM>(&found), 0);
		ReleaseDC(nullptr, screen);
	}
	return found;
}

bool isFontRegistered(const FontRegistration &registration)
{
	return hasValue(registration.scope, registration.name);
}

bool registerFont(const FontRegistration &registration)
{
	const std::wstring data = toWide(registration.data);
	const auto size = static_cast<DWORD>((data.size() + 1) * sizeof(wchar_t));
	for (const std::string &name : {registration.name, registration.besideOthers}) {
		if (!hasValue(registration.scope, name))
			return RegSetKeyValueW(hiveOf(registration.scope), fontsKey, toWide(name).c_str(), REG_SZ,
					       data.c_str(), size) == ERROR_SUCCESS;
	}
	return false;
}

} // namespace quelvar::platform
