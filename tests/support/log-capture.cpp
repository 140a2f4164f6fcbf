/*
 * Takes over the log handler of libobs, which hands this object back to the static receive as a
 * plain pointer. A mutex guards the lines because OBS logs from several threads.
 */
#include "support/log-capture.hpp"

#include <gtest/gtest.h>

#include <array>
#include <iostream>

namespace quelvar::test {

LogCapture::LogCapture()
{
	base_set_log_handler(receive, this);
}

LogCapture::~LogCapture()
{
	// Null puts the default handler back before the lines are destroyed.
	base_set_log_handler(nullptr, nullptr);
	if (testing::Test::HasFailure())
		std::cout << collected.join('\n').toStdString() << std::endl;
}

QStringList LogCapture::lines() const
{
	const std::lock_guard lock(mutex);
	return collected;
}

void LogCapture::clear()
{
	const std::lock_guard lock(mutex);
	collected.clear();
}

void LogCapture::receive(int level, const char *format, va_list arguments, void *self)
{
	// Levels rise as importance falls, so this drops debug messages.
	if (level > LOG_INFO)
		return;
	std::array<char, 8192> message{};
	std::vsnprintf(message.data(), message.size(), format, arguments);
	const QString label = level == LOG_ERROR ? "error: " : level == LOG_WARNING ? "warning: " : "info: ";

	auto &capture = *static_cast<LogCapture *>(self);
	const std::lock_guard lock(capture.mutex);
	capture.collected.append(label + message.data());
}

} // namespace quelvar::test
