#include "assets/import/font-install.hpp"

#include "platform/font-store.hpp"
#include "platform/text.hpp"

#include <random>
#include <system_error>

namespace quelvar {
namespace {

namespace fs = std::filesystem;
using namespace platform;

// Half a file under the font's name would count as installed from then on.
std::error_code copyAsNewFile(const fs::path &from, const fs::path &to)
{
	std::error_code error;
	if (fs::exists(to, error))
		return std::make_error_code(std::errc::file_exists);

	const fs::path pending = to.parent_path() / (std::to_string(std::random_device()()) + ".part");
	fs::create_directories(to.parent_path(), error);
	if (fs::copy_file(from, pending, error))
		fs::rename(pending, to, error);
	std::error_code ignored;
	fs::remove(pending, ignored);
	return error;
}

bool loadAndAnnounce(const fs::path &file)
{
	const bool loaded = loadFont(file, FontReach::AllProcesses) > 0;
	if (loaded)
		announceFontChange();
	return loaded;
}

// The files of one family would share a value, and all but the last be gone after the next sign-in.
bool registerBesideOthers(FontScope scope, const std::string &name, const fs::path &file)
{
	const FontRegistration plain(scope, name, file);
	return registerFont(isFontRegistered(plain) ? FontRegistration(scope, name + ' ' + toUtf8(file.stem()), file)
						    : plain);
}

} // namespace

FontInstallResult installFontFile(const FontJob &job)
{
	// The system tells the names only of a font that it has loaded.
	FontInstallResult result;
	const bool loadedForNow = loadAndAnnounce(job.file);
	result.name = loadedForNow && !job.family.empty() ? faceNameOf(job.family) : job.displayName;

	const auto targetIn = [&job](FontScope scope) { return fontsFolder(scope) / job.file.filename(); };
	result.systemCopyError = copyAsNewFile(job.file, targetIn(FontScope::System));
	const FontScope scope = result.systemCopyError ? FontScope::User : FontScope::System;
	const fs::path target = targetIn(scope);
	result.installed = scope == FontScope::System || !copyAsNewFile(job.file, target);

	if (loadedForNow)
		unloadFont(job.file, FontReach::AllProcesses);
	if (result.installed) {
		loadAndAnnounce(target);
		// The machine's values hold bare names, which cannot point into the user's folder.
		if (scope == FontScope::User || !registerBesideOthers(FontScope::System, result.name, target))
			registerBesideOthers(FontScope::User, result.name, target);
	} else if (loadedForNow) {
		announceFontChange();
	}
	return result;
}

fs::path findInstalledFont(const fs::path &fileName)
{
	for (const FontScope scope : {FontScope::System, FontScope::User}) {
		fs::path file = fontsFolder(scope) / fileName.filename();
		if (std::error_code error; fs::is_regular_file(file, error))
			return file;
	}
	return {};
}

std::string faceNameOf(const std::string &family)
{
	const std::string localized = localizedFaceName(family);
	return localized.empty() ? family : localized;
}

} // namespace quelvar
