#include "backup/font-name.hpp"

#include <QFile>
#include <QtEndian>

#include <algorithm>
#include <array>
#include <optional>

namespace quelvar {

namespace {

constexpr qint64 directoryHeaderSize = 12;
constexpr qint64 tableRecordSize = 16;
constexpr qint64 nameHeaderSize = 6;
constexpr qint64 nameRecordSize = 12;
// A name table's count and offsets have 16 bits, so nothing beyond this can matter, whatever length it claims.
constexpr qint64 nameTableReach = nameHeaderSize + 0xFFFF * nameRecordSize;

constexpr int familyNameId = 1;
constexpr int macintoshPlatform = 1;
constexpr int windowsPlatform = 3;
constexpr int unicodeEncoding = 1;
constexpr std::array windowsLanguages = {2052, 1028, 1033}; // The preferred one first.

// A big-endian field, widened so that no sum of fields overflows. One that is cut off reads as 0.
template <typename Field>
qint64 fieldAt(QByteArrayView bytes, qint64 offset)
{
	return offset + qint64{sizeof(Field)} <= bytes.size() ? qFromBigEndian<Field>(bytes.data() + offset) : 0;
}

QByteArray readAt(QFile &file, qint64 offset, qint64 size)
{
	return file.seek(offset) ? file.read(size) : QByteArray();
}

std::optional<qint64> findTableDirectory(QFile &file)
{
	const QByteArray header = readAt(file, 0, 16);
	const QByteArray tag = header.left(4);
	if (tag == "ttcf" && header.size() == 16)
		return fieldAt<quint32>(header, 12);
	if (fieldAt<quint32>(header, 0) == 0x00010000 || tag == "true" || tag == "OTTO")
		return 0;
	return std::nullopt;
}

QByteArray readNameTable(QFile &file, qint64 directory)
{
	const qint64 tableCount = fieldAt<quint16>(readAt(file, directory, directoryHeaderSize), 4);
	const QByteArray records = readAt(file, directory + directoryHeaderSize, tableCount * tableRecordSize);
	for (qint64 at = 0; at + tableRecordSize <= records.size(); at += tableRecordSize) {
		if (records.sliced(at, 4) != "name")
			continue;
		const qint64 offset = fieldAt<quint32>(records, at + 8);
		const qint64 length = fieldAt<quint32>(records, at + 12);
		if (offset == 0 || offset + length > file.size())
			break;
		return readAt(file, offset, std::min(length, nameTableReach));
	}
	return {};
}

QString fromUtf16BigEndian(QByteArrayView bytes)
{
	QString text(bytes.size() / 2, Qt::Uninitialized);
	qFromBigEndian<quint16>(bytes.data(), text.size(), text.data());
	return text;
}

QString familyNameIn(QByteArrayView table)
{
	if (fieldAt<quint16>(table, 0) > 1)
		return {};
	const qint64 recordsEnd = nameHeaderSize + fieldAt<quint16>(table, 2) * nameRecordSize;
	const qint64 storage = fieldAt<quint16>(table, 4);

	std::array<QString, windowsLanguages.size() + 1> candidates; // The last is the Macintosh name.
	for (qint64 at = nameHeaderSize; at < recordsEnd && at + nameRecordSize <= table.size(); at += nameRecordSize) {
		const auto field = [&](int index) { return fieldAt<quint16>(table, at + 2 * index); };
		const qint64 platform = field(0), encoding = field(1), language = field(2), nameId = field(3);
		const qint64 length = field(4), start = storage + field(5);
		if (nameId != familyNameId || start + length > table.size())
			continue;

		const size_t rank = std::ranges::find(windowsLanguages, language) - windowsLanguages.begin();
		const bool isWanted =
			platform == windowsPlatform && encoding == unicodeEncoding && rank < windowsLanguages.size();
		if (isWanted && candidates[rank].isEmpty())
			candidates[rank] = fromUtf16BigEndian(table.sliced(start, length));
		else if (platform == macintoshPlatform && candidates.back().isEmpty())
			candidates.back() = QString::fromLatin1(table.sliced(start, length));
	}

	const auto best = std::ranges::find_if_not(candidates, &QString::isEmpty);
	return best == candidates.end() ? QString() : *best;
}

} // namespace

QString readFontFamilyName(const QString &fontFile)
{
	// Unbuffered, so that a search reads a few kilobytes of each font and no more.
	QFile file(fontFile);
	if (fontFile.isEmpty() || !file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
		return {};
	const std::optional<qint64> directory = findTableDirectory(file);
	return directory ? familyNameIn(readNameTable(file, *directory)) : QString();
}

} // namespace quelvar
