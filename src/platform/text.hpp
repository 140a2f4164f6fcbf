#pragma once

#include <algorithm>
#include <filesystem>
#include <string>
#include <string_view>

// Every std::string that crosses the seam is UTF-8.
namespace quelvar::platform {

inline std::string toUtf8(const std::filesystem::path &path)
{
	const std::u8string text = path.u8string();
	return {text.begin(), text.end()};
}

inline std::filesystem::path pathFromUtf8(std::string_view text)
{
	return std::u8string(text.begin(), text.end());
}

inline bool isAscii(std::string_view text)
{
	return std::ranges::all_of(text, [](unsigned char byte) { return byte < 0x80; });
}

inline std::string replaceAll(std::string text, std::string_view from, std::string_view to)
{
	for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
		text.replace(at, from.size(), to);
	return text;
}

inline std::string withBackslashes(const std::filesystem::path &path)
{
	std::string text = toUtf8(path);
	std::ranges::replace(text, '/', '\\');
	return text;
}

} // namespace quelvar::platform
