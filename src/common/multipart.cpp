#include "common/multipart.hpp"

#include <QDateTime>

namespace quelvar {
namespace {

// Escaped as browsers do it, so that a name cannot end its header.
QByteArray quoted(const QString &name)
{
	return '"' + name.toUtf8().replace('"', "%22").replace('\r', "%0D").replace('\n', "%0A") + '"';
}

} // namespace

MultipartFrame makeMultipartFrame(const QMap<QString, QString> &fields, const QString &fileField,
				  const QString &fileName)
{
	const QByteArray boundary = "----OBSCloudBackup" + QByteArray::number(QDateTime::currentMSecsSinceEpoch());
	const QByteArray opening = "--" + boundary + "\r\nContent-Disposition: form-data; name=";

	QByteArray head;
	for (auto field = fields.begin(); field != fields.end(); ++field)
		head += opening + quoted(field.key()) + "\r\n\r\n" + field.value().toUtf8() + "\r\n";
	head += opening + quoted(fileField) + "; filename=" + quoted(fileName) +
		"\r\nContent-Type: application/octet-stream\r\n\r\n";

	return {"multipart/form-data; boundary=" + boundary, head, "\r\n--" + boundary + "--\r\n"};
}

} // namespace quelvar
