#pragma once

#include <string>
#include <string_view>

namespace quelvar::platform {

std::wstring toWide(std::string_view utf8);
std::string fromWide(std::wstring_view wide);

} // namespace quelvar::platform
