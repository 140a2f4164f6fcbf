#pragma once

#include <QByteArray>
#include <QList>

namespace quelvar::test {

struct ZipEntry {
	enum Kind { File, FileWithLegacyName, Link };

	QByteArray name; // Written as it is, however hostile.
	QByteArray contents = {};
	Kind kind = File;
	qint64 announcedSize = -1; // Of the unpacked contents, when it is to be a lie.
};

QByteArray buildZip(const QList<ZipEntry> &entries);
uint32_t crc32Of(const QByteArray &bytes);

} // namespace quelvar::test
