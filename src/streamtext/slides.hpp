#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace quelvar {

// A slideshow has one slide for each line that is not blank; otherwise the whole text is one slide.
// There is always at least one, if only an empty one.
std::vector<std::string> splitIntoSlides(std::string_view text, bool slideshow);

} // namespace quelvar
