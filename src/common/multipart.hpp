#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>

namespace quelvar {

// All of a multipart/form-data body but the bytes of its one file, which go between the head and the tail.
struct MultipartFrame {
	QByteArray contentType;
	QByteArray head;
	QByteArray tail;
};

MultipartFrame makeMultipartFrame(const QMap<QString, QString> &fields, const QString &fileField,
				  const QString &fileName);

} // namespace quelvar
