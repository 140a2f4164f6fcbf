#include "platform/windows/wide.hpp"

#include <windows.h>

namespace quelvar::platform {

std::wstring toWide(std::string_view utf8)
{
	const int length = static_cast<int>(utf8.size());
	std::wstring wide(MultiByteToWideChar(CP_UTF8, 0, utf8.data(), length, nullptr, 0), L'\0');
	MultiByteToWideChar(CP_UTF8, 0, utf8.data(), length, wide.data(), static_cast<int>(wide.size()));
	return wide;
}

std::string fromWide(std::wstring_view wide)
{
	const int length = static_cast<int>(wide.size());
	std::string utf8(WideCharToMultiByte(CP_UTF8, 0, wide.data(), length, nullptr, 0, nullptr, nullptr), '\0');
	WideCharToMultiByte(CP_UTF8, 0, wide.data(), length, utf8.data(), static_cast<int>(utf8.size()), nullptr,
			    nullptr);
	return utf8;
}

} // namespace quelvar::platform
