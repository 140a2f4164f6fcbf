#pragma once

#include <filesystem>
#include <string>
#include <vector>

// Where the system keeps its fonts, and how it is told about a new one. Any thread may call.
namespace quelvar::platform {

// On Windows a scope is a fonts folder and a registry hive: the Windows folder's with HKEY_LOCAL_MACHINE, or the
// user's with HKEY_CURRENT_USER. On Linux both scopes are the user's fonts folder, and there is no registry.
enum class FontScope { System, User };

// System when the process is a member of the Administrators group.
FontScope widestFontScope();

// Where fonts are installed. It need not exist yet. Empty when the system cannot tell.
std::filesystem::path fontsFolder(FontScope scope);

// Every folder that directly holds installed fonts, the system's before the user's.
std::vector<std::filesystem::path> fontSearchFolders();

enum class FontReach { ThisProcess, AllProcesses };

// Returns the number of fonts in the file, or 0 when the system refuses it. Linux only judges the file: programs
// see it once it lies in the fonts folder and the change is announced.
int loadFont(const std::filesystem::path &file, FontReach reach);
void unloadFont(const std::filesystem::path &file, FontReach reach);

// Does not wait for those who are told.
void announceFontChange();

// The first name of an installed family that is not plain ASCII. Empty when it has none, or when the family's name
// is too long to be looked up.
std::string localizedFaceName(const std::string &family);

// The registry value that has Windows load an installed font again after the next sign-in.
struct FontRegistration {
	FontRegistration(FontScope scope, const std::string &family, const std::filesystem::path &installedFile);

	FontScope scope;
	std::string name;
	std::string besideOthers; // The name after the family and the file, for when another file has the first.
	std::string data;
};

// Whether a value of the first name exists. Always true on Linux, where lying in the fonts folder is enough.
bool isFontRegistered(const FontRegistration &registration);

// Whether a value was written. One that exists is never replaced, since the system loads each value's file: the
// font gets a value beside it. Always false on Linux.
bool registerFont(const FontRegistration &registration);

} // namespace quelvar::platform
