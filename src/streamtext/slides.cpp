/*
 * Cuts a source's text into slides in one pass over its line feeds, trimming views and copying
 * only the lines it keeps.
 */
#include "streamtext/slides.hpp"

#include <algorithm>

namespace quelvar {
namespace {

// If nothing else is left, find_last_not_of gives npos, and npos + 1 wraps to 0: an empty result.
std::string_view withoutTrailing(std::string_view text, std::string_view characters)
{
	return text.substr(0, text.find_last_not_of(characters) + 1);
}

} // namespace

std::vector<std::string> splitIntoSlides(std::string_view text, bool slideshow)
{
	if (!slideshow)
		return {std::string(withoutTrailing(text, "\r\n"))};

	std::vector<std::string> slides;
	for (size_t start = 0; start < text.size();) {
		// A last line without a line feed ends at text.size(), and start then moves past it, which
		// ends the loop. " a \n\nb" gives "a" and "b".
		const size_t end = std::min(text.find('\n', start), text.size());
		const std::string_view line = withoutTrailing(text.substr(start, end - start), " \t\r");
		if (!line.empty())
			slides.emplace_back(line.substr(line.find_first_not_of(" \t")));
		start = end + 1;
	}
	if (slides.empty())
		slides.emplace_back();
	return slides;
}

} // namespace quelvar
