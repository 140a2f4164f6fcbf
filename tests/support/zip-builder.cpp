/*
 * Builds a ZIP archive in memory, including entries with links, unflagged names or false sizes.
 * Each entry is written twice, as a header with its contents in the body and as a record in the
 * directory, with shared fields from one function. The directory and the end record follow the
 * body.
 */
#include "support/zip-builder.hpp"

namespace quelvar::test {
namespace {

// Lowest byte first, and higher bytes are dropped: 0x314 in two bytes gives 14 03.
QByteArray littleEndian(qint64 value, int size)
{
	QByteArray bytes;
	for (int index = 0; index < size; ++index)
		bytes += static_cast<char>(value >> (8 * index));
	return bytes;
}

// The fields that an entry's own header and its record in the directory have in common. Nothing is compressed.
QByteArray commonFields(const ZipEntry &entry)
{
	constexpr int utf8Flag = 0x800;
	const QByteArray size = littleEndian(entry.contents.size(), 4);
	// Only the unpacked size can be false. The packed size stays true, so a reader still finds
	// where the contents end.
	const QByteArray unpacked = entry.announcedSize < 0 ? size : littleEndian(entry.announcedSize, 4);
	return littleEndian(20, 2) + littleEndian(entry.kind == ZipEntry::FileWithLegacyName ? 0 : utf8Flag, 2) +
	       littleEndian(0, 6) + littleEndian(crc32Of(entry.contents), 4) + size + unpacked +
	       littleEndian(entry.name.size(), 2) + littleEndian(0, 2);
}

} // namespace

QByteArray buildZip(const QList<ZipEntry> &entries)
{
	constexpr int madeOnUnix = 0x314;
	QByteArray body;
	QByteArray directory;
	for (const ZipEntry &entry : entries) {
		// The type is 64 bits wide because a file's mode shifted by 16 does not fit a signed int.
		const qint64 mode = entry.kind == ZipEntry::Link ? 0120777 : 0100644;
		// The body's size is the offset of this entry's header, so the record must be made before
		// the body grows. The first entry gets 0.
		directory += "PK\1\2" + littleEndian(madeOnUnix, 2) + commonFields(entry) + littleEndian(0, 6) +
			     littleEndian(mode << 16, 4) + littleEndian(body.size(), 4) + entry.name;
		body += "PK\3\4" + commonFields(entry) + entry.name + entry.contents;
	}
	const QByteArray count = littleEndian(entries.size(), 2);
	return body + directory + "PK\5\6" + littleEndian(0, 4) + count + count + littleEndian(directory.size(), 4) +
	       littleEndian(body.size(), 4) + littleEndian(0, 2);
}

uint32_t crc32Of(const QByteArray &bytes)
{
	// The usual reflected CRC-32, one bit at a time: "123456789" gives 0xCBF43926, and empty input
	// gives 0.
	uint32_t crc = ~0U;
	for (const char byte : bytes) {
		crc ^= static_cast<unsigned char>(byte);
		for (int bit = 0; bit < 8; ++bit)
			crc = (crc >> 1) ^ ((crc & 1) != 0 ? 0xEDB88320 : 0);
	}
	return ~crc;
}

} // namespace quelvar::test
