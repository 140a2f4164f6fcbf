#include "platform/font-store.hpp"

#include "platform/owned.hpp"
#include "platform/text.hpp"

#include <fontconfig/fontconfig.h>

#include <cstdlib>
#include <mutex>
#include <vector>

namespace quelvar::platform {

namespace fs = std::filesystem;

namespace {

using FontSet = Owned<FcFontSet, FcFontSetDestroy>;

const FcChar8 *toFontconfig(const char *text)
{
	return reinterpret_cast<const FcChar8 *>(text);
}

const char *fromFontconfig(const FcChar8 *text)
{
	return reinterpret_cast<const char *>(text);
}

fs::path folderFromEnvironment(const char *variable)
{
	const char *value = std::getenv(variable);
	return value ? value : "";
}

} // namespace

FontScope widestFontScope()
{
	return FontScope::User;
}

fs::path fontsFolder(FontScope)
{
	const fs::path data = folderFromEnvironment("XDG_DATA_HOME");
	const fs::path home = folderFromEnvironment("HOME");
	if (data.empty())
		return home.empty() ? fs::path() : home / ".local/share/fonts";
	return data / "fonts";
}

std::vector<fs::path> fontSearchFolders()
{
	// The configuration in use knows only the sub-folders that there were when it was loaded.
	const Owned<FcConfig, FcConfigDestroy> config(FcInitLoadConfigAndFonts());
	const Owned<FcStrList, FcStrListDone> names(FcConfigGetFontDirs(config.get()));

	std::vector<fs::path> folders;
	while (const FcChar8 *name = names ? FcStrListNext(names.get()) : nullptr) {
		if (std::error_code error; fs::is_directory(fromFontconfig(name), error))
			folders.emplace_back(fromFontconfig(name));
	}
	const std::string own = fontsFolder(FontScope::User);
	std::stable_partition(folders.begin(), folders.end(),
			      [&own](const fs::path &folder) { return !folder.string().starts_with(own); });
	return folders;
}

int loadFont(const fs::path &file, FontReach)
{
	const FontSet fonts(FcFontSetCreate());
	const Owned<FcStrSet, FcStrSetDestroy> subFolders(FcStrSetCreate());
	FcFileScan(fonts.get(), subFolders.get(), nullptr, nullptr, toFontconfig(file.c_str()), FcTrue);
	return fonts->nfont;
}

void unloadFont(const fs::path &, FontReach) {}

void announceFontChange()
{
	// This swaps in a new configuration, as adding to the one in use would race with the threads that read it. The
	// old one is kept: Qt adds its application fonts to whichever is current without holding a reference, and may
	// be doing so on the GUI thread right now. An installed font costs one configuration.
	static std::mutex retiredLock;
	static std::vector<Owned<FcConfig, FcConfigDestroy>> retired;
	const std::lock_guard lock(retiredLock);
	retired.emplace_back(FcConfigReference(nullptr));
	FcInitReinitialize();
}

std::string localizedFaceName(const std::string &family)
{
	const Owned<FcPattern, FcPatternDestroy> wanted(FcPatternCreate());
	FcPatternAddString(wanted.get(), FC_FAMILY, toFontconfig(family.c_str()));
	const Owned<FcObjectSet, FcObjectSetDestroy> properties(FcObjectSetBuild(FC_FAMILY, nullptr));
	const FontSet fonts(FcFontList(nullptr, wanted.get(), properties.get()));

	for (int font = 0; fonts && font < fonts->nfont; ++font) {
		FcChar8 *name = nullptr;
		for (int i = 0; FcPatternGetString(fonts->fonts[font], FC_FAMILY, i, &name) == FcResultMatch; ++i) {
			if (!isAscii(fromFontconfig(name)))
				return fromFontconfig(name);
		}
	}
	return {};
}

bool isFontRegistered(const FontRegistration &)
{
	return true;
}

bool registerFont(const FontRegistration &)
{
	return false;
}

} // namespace quelvar::platform
