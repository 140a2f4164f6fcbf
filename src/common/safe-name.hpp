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

} // namespace quelvar
