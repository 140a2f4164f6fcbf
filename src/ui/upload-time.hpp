#pragma once

#include <QDateTime>
#include <QString>

namespace quelvar {

// A service's ISO 8601 time in this machine's time zone. Anything else is shown as it came.
inline QString localUploadTime(const QString &uploadTime)
{
	const QDateTime time = QDateTime::fromString(uploadTime, Qt::ISODate);
	return time.isValid() ? time.toLocalTime().toString("yyyy-MM-dd HH:mm:ss") : uploadTime;
}

} // namespace quelvar
