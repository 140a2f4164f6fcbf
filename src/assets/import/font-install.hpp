#pragma once

#include <filesystem>
#include <string>

// Standard C++ and the seam only, so that this is also tested against the fonts of Windows.
namespace quelvar {

struct FontJob {
	std::filesystem::path file;
	std::string displayName;
	std::string family; // As Qt reads it from the file. Empty when Qt cannot.
};

enum class FontInstallProblem { None, NotAFont, NoFontsFolder, NotCopied };

struct FontInstallResult {
	bool installed = false;
	FontInstallProblem problem = FontInstallProblem::None; // Why it was not installed.
	std::string name;                                      // What the system calls the font.
	std::error_code systemCopyError;                       // Why it did not go into the system's folder.
};

// Installs the font for all users or, failing that, for this one, if the system loads it. No file is replaced.
// Blocks.
FontInstallResult installFontFile(const FontJob &job);

// Where a font file of this name is installed, or an empty path.
std::filesystem::path findInstalledFont(const std::filesystem::path &fileName);

// The family's Chinese name where the system knows one, since that is the name it shows.
std::string faceNameOf(const std::string &family);

} // namespace quelvar
