#pragma once

#include <util/base.h>

#include <QStringList>

#include <mutex>

namespace quelvar::test {

// Collects OBS's log while it lives, and prints it if the test fails. Each line begins with its level:
// "error: ", "warning: " or "info: ".
class LogCapture {
public:
	LogCapture();
	LogCapture(const LogCapture &) = delete;
	LogCapture &operator=(const LogCapture &) = delete;
	~LogCapture();

	QStringList lines() const;
	bool contains(const QString &text) const { return !lines().filter(text).isEmpty(); }
	void clear();

private:
	static void receive(int level, const char *format, va_list arguments, void *self);

	mutable std::mutex mutex;
	QStringList collected;
};

} // namespace quelvar::test
