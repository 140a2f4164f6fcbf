#pragma once

#include <string>
#include <string_view>

namespace quelvar::platform {

// Escapes the bytes that cannot stand in a request line, and leaves existing escapes alone. The HTTP
// libraries' own escaping would encode a "%" a second time.
inline std::string escapeRequestTarget(std::string_view url)
{
	const size_t scheme = url.find("://");
	const size_t target = scheme == std::string_view::npos ? 0 : url.find_first_of("/?", scheme + 3);
	if (target == std::string_view::npos)
		return std::string(url);

	constexpr std::string_view hexDigits = "0123456789ABCDEF";
	std::string escaped(url.substr(0, target));
	for (const char character : url.substr(target, url.find('#', target) - target)) {
		const auto byte = static_cast<unsigned char>(character);
		if (byte > ' ' && byte < 0x7F)
			escaped += character;
		else
			escaped += {'%', hexDigits[byte >> 4], hexDigits[byte & 0xF]};
	}
	return escaped;
}

} // namespace quelvar::platform
