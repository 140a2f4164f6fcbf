#include "common/log.hpp"

#include <util/base.h>

#include <array>
#include <cstdio>

namespace quelvar {

void Log::info(const char *format, ...) const
{
	va_list arguments;
	va_start(arguments, format);
	write(LOG_INFO, format, arguments);
	va_end(arguments);
}

void Log::warning(const char *format, ...) const
{
	va_list arguments;
	va_start(arguments, format);
	write(LOG_WARNING, format, arguments);
	va_end(arguments);
}

void Log::error(const char *format, ...) const
{
	va_list arguments;
	va_start(arguments, format);
	write(LOG_ERROR, format, arguments);
	va_end(arguments);
}

void Log::write(int level, const char *format, va_list arguments) const
{
	// OBS cuts a line off at this length too.
	std::array<char, 4096> message{};
	std::vsnprintf(message.data(), message.size(), format, arguments);
	blog(level, "%s%s", prefix, message.data());
}

} // namespace quelvar
