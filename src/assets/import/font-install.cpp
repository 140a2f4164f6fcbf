#include "assets/import/font-install.hpp"

#include "platform/font-store.hpp"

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
	if (to.empty())
		return std::make_error_code(std::errc::no_such_file_or_directory);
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

} // namespace

FontInstallResult installFontFile(const FontJob &job)
{
	// What the system does not load is no font of its own. It tells the names only of a font that it has loaded.
	FontInstallResult result;
	if (!loadAndAnnounce(job.file)) {
		result.problem = FontInstallProblem::NotAFont;
		return result;
	}
	result.name = job.family.empty() ? job.displayName : faceNameOf(job.family);

	const auto targetIn = [&job](FontScope scope) {
		const fs::path folder = fontsFolder(scope);
		return folder.empty() ? folder : folder / job.file.filename();
	};
	const fs::path systemTarget = targetIn(FontScope::System);
	result.systemCopyError = copyAsNewFile(job.file, systemTarget);
	const FontScope scope = result.systemCopyError ? FontScope::User : FontScope::System;
	const fs::path target = scope == FontScope::System ? systemTarget : targetIn(scope);
	result.installed = scope == FontScope::System || !copyAsNewFile(job.file, target);

	unloadFont(job.file, FontReach::AllProcesses);
	if (result.installed) {
		loadAndAnnounce(target);
		// The machine's values hold bare names, which cannot point into the user's folder.
		if (scope == FontScope::User || !registerFont({FontScope::System, result.name, target}))
			registerFont({FontScope::User, result.name, target});
	} else {
		result.problem = target.empty() ? FontInstallProblem::NoFontsFolder : FontInstallProblem::NotCopied;
		announceFontChange();
	}
	return result;
}

fs::path findInstalledFont(const fs::path &fileName)
{
	for (const FontScope scope : {FontScope::System, FontScope::User}) {
		const fs::path folder = fontsFolder(scope);
		fs::path file = folder / fileName.filename();
		if (std::error_code error; !folder.empty() && fs::is_regular_file(file, error))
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
