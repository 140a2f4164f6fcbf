#include "platform/font-store.hpp"

#include "platform/text.hpp"

#include <algorithm>

namespace quelvar::platform {

namespace {

const char *typeTag(const std::filesystem::path &file)
{
	std::string suffix = toUtf8(file.extension());
	std::ranges::transform(suffix, suffix.begin(),
			       [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
	if (suffix == ".ttf" || suffix == ".ttc")
		return " (TrueType)";
	return suffix == ".otf" ? " (OpenType)" : "";
}

} // namespace

FontRegistration::FontRegistration(FontScope scope, const std::string &family,
				   const std::filesystem::path &installedFile)
	: scope(scope), name(family + typeTag(installedFile)),
	  besideOthers(family + ' ' + toUtf8(installedFile.stem()) + typeTag(installedFile)),
	  data(scope == FontScope::System ? toUtf8(installedFile.filename()) : withBackslashes(installedFile))
{}

} // namespace quelvar::platform
