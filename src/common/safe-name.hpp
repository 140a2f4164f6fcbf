#pragma once

#include <QString>

namespace quelvar {

// Outside text as one file name that means nothing special to Windows or Linux: its last path component,
// without forbidden characters, leading dots, trailing dots and spaces, or a device name. Never empty.
QString safeFileName(const QString &name);

inline bool isSafeFileName(const QString &name)
{
	return safeFileName(name) == name;
}

// A server's own text, such as the reason for a refusal, cut short enough for a box or a label. Whole, it could make
// a box taller than the screen, or hold OBS's windows for minutes while it is laid out.
QString serverText(const QString &text);

// The start of the text, up to the position, but never between the two halves of a character.
QString textBefore(const QString &text, qsizetype end);

} // namespace quelvar
