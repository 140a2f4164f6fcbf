#pragma once

#include <QString>

namespace quelvar {

// The three fields of a capture source's "window" setting. One that is empty is not tested.
struct WindowSetting {
	QString title = {};
	QString className = {};
	QString executable = {};

	// For our own source, which knows no escapes. Only the title may hold a colon.
	QString toPlainString() const;
	// For OBS's window capture, which splits at every colon.
	QString toEscapedString() const;

	bool operator==(const WindowSetting &) const = default;
};

// Reads the plain form: the program after the last colon, the class before it, the title before that.
WindowSetting parseWindowString(const QString &text);

} // namespace quelvar
