#pragma once

#include <QByteArray>
#include <QString>

// A backup's text files are UTF-8 with CR LF on every system.
namespace quelvar {

// Drops a byte-order mark too.
inline QString fromWindowsText(QByteArray bytes)
{
	return QString::fromUtf8(bytes.replace('\r', ""));
}

inline QByteArray toWindowsText(const QString &text)
{
	return text.toUtf8().replace('\n', "\r\n");
}

} // namespace quelvar
