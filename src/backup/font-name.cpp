#include "backup/font-name.hpp"

#include <QFile>
#include <QtEndian>

#include <algorithm>
#include <array>
#include <iterator>
#include <vector>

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
constexpr int romanEncoding = 0;
constexpr std::array windowsLanguages = {2052, 1028, 1033}; // The preferred one first.
constexpr size_t macintoshRank = windowsLanguages.size();
constexpr size_t otherRank = macintoshRank + 1;

// Mac Roman above ASCII.
constexpr std::array<char16_t, 128> macRomanUpperHalf = {
	0x00C4, 0x00C5, 0x00C7, 0x00C9, 0x00D1, 0x00D6, 0x00DC, 0x00E1, 0x00E0, 0x00E2, 0x00E4, 0x00E3, 0x00E5,
	0x00E7, 0x00E9, 0x00E8, 0x00EA, 0x00EB, 0x00ED, 0x00EC, 0x00EE, 0x00EF, 0x00F1, 0x00F3, 0x00F2, 0x00F4,
	0x00F6, 0x00F5, 0x00FA, 0x00F9, 0x00FB, 0x00FC, 0x2020, 0x00B0, 0x00A2, 0x00A3, 0x00A7, 0x2022, 0x00B6,
	0x00DF, 0x00AE, 0x00A9, 0x2122, 0x00B4, 0x00A8, 0x2260, 0x00C6, 0x00D8, 0x221E, 0x00B1, 0x2264, 0x2265,
	0x00A5, 0x00B5, 0x2202, 0x2211, 0x220F, 0x03C0, 0x222B, 0x00AA, 0x00BA, 0x03A9, 0x00E6, 0x00F8, 0x00BF,
	0x00A1, 0x00AC, 0x221A, 0x0192, 0x2248, 0x2206, 0x00AB, 0x00BB, 0x2026, 0x00A0, 0x00C0, 0x00C3, 0x00D5,
	0x0152, 0x0153, 0x2013, 0x2014, 0x201C, 0x201D, 0x2018, 0x2019, 0x00F7, 0x25CA, 0x00FF, 0x0178, 0x2044,
	0x20AC, 0x2039, 0x203A, 0xFB01, 0xFB02, 0x2021, 0x00B7, 0x201A, 0x201E, 0x2030, 0x00C2, 0x00CA, 0x00C1,
	0x00CB, 0x00C8, 0x00CD, 0x00CE, 0x00CF, 0x00CC, 0x00D3, 0x00D4, 0xF8FF, 0x00D2, 0x00DA, 0x00DB, 0x00D9,
	0x0131, 0x02C6, 0x02DC, 0x00AF, 0x02D8, 0x02D9, 0x02DA, 0x00B8, 0x02DD, 0x02DB, 0x02C7,
};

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

constexpr qint64 collectionHeaderSize = 12;
constexpr qint64 offsetSize = 4;
constexpr qint64 mostFontsInACollection = 256; // The largest ones known hold a few dozen.

// Where the table directory of each font in the file begins: one place, or one for each font of a collection.
std::vector<qint64> findTableDirectories(QFile &file)
{
	const QByteArray header = readAt(file, 0, collectionHeaderSize + offsetSize);
	const QByteArray tag = header.left(4);
	if (fieldAt<quint32>(header, 0) == 0x00010000 || tag == "true" || tag == "OTTO")
		return {0};
	if (tag != "ttcf" || header.size() < collectionHeaderSize + offsetSize)
		return {};
	// A damaged count may claim more fonts than the file has room for, or none, and its offsets may repeat: each
	// font is read once, and no more of them than any collection has.
	const qint64 room = (file.size() - collectionHeaderSize) / offsetSize;
	const qint64 count = std::clamp<qint64>(fieldAt<quint32>(header, 8), 1, std::min(room, mostFontsInACollection));
	const QByteArray offsets = readAt(file, collectionHeaderSize, count * offsetSize);
	std::vector<qint64> directories;
	for (qint64 at = 0; at + offsetSize <= offsets.size(); at += offsetSize) {
		if (const qint64 directory = fieldAt<quint32>(offsets, at); !std::ranges::count(directories, directory))
			directories.push_back(directory);
	}
	return directories;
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

QString fromMacRoman(QByteArrayView bytes)
{
	QString text;
	text.reserve(bytes.size());
	for (const char byte : bytes) {
		const auto code = static_cast<unsigned char>(byte);
		text.append(QChar(code < 0x80 ? char16_t{code} : macRomanUpperHalf[code - 0x80]));
	}
	return text;
}

struct FamilyName {
	size_t rank; // The place of its language in windowsLanguages, then the Macintosh name's, then the rest's.
	QString text;
};

std::vector<FamilyName> familyNamesIn(QByteArrayView table)
{
	if (fieldAt<quint16>(table, 0) > 1)
		return {};
	const qint64 recordsEnd = nameHeaderSize + fieldAt<quint16>(table, 2) * nameRecordSize;
	const qint64 storage = fieldAt<quint16>(table, 4);

	std::vector<FamilyName> names;
	for (qint64 at = nameHeaderSize; at < recordsEnd && at + nameRecordSize <= table.size(); at += nameRecordSize) {
		const auto field = [&](int index) { return fieldAt<quint16>(table, at + 2 * index); };
		const qint64 platform = field(0), encoding = field(1), language = field(2), nameId = field(3);
		const qint64 length = field(4), start = storage + field(5);
		if (nameId != familyNameId || start + length > table.size())
			continue;

		const QByteArrayView bytes = table.sliced(start, length);
		if (platform == windowsPlatform && encoding == unicodeEncoding) {
			const size_t rank = std::ranges::find(windowsLanguages, language) - windowsLanguages.begin();
			names.push_back({rank < windowsLanguages.size() ? rank : otherRank, fromUtf16BigEndian(bytes)});
		} else if (platform == macintoshPlatform && encoding == romanEncoding) {
			names.push_back({macintoshRank, fromMacRoman(bytes)});
		}
	}
	std::erase_if(names, [](const FamilyName &name) { return name.text.isEmpty(); });
	return names;
}

enum class Faces { First, All };

std::vector<FamilyName> familyNamesOf(const QString &fontFile, Faces faces)
{
	// Unbuffered, so that a search reads a few kilobytes of each font and no more.
	QFile file(fontFile);
	if (fontFile.isEmpty() || !file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
		return {};
	std::vector<qint64> directories = findTableDirectories(file);
	if (faces == Faces::First && !directories.empty())
		directories.resize(1);
	std::vector<FamilyName> names;
	for (const qint64 directory : directories)
		std::ranges::move(familyNamesIn(readNameTable(file, directory)), std::back_inserter(names));
	return names;
}

} // namespace

QString readFontFamilyName(const QString &fontFile)
{
	const std::vector<FamilyName> names = familyNamesOf(fontFile, Faces::First);
	const auto best = std::ranges::min_element(names, {}, &FamilyName::rank); // The first of its rank.
	return best != names.end() && best->rank <= macintoshRank ? best->text : QString();
}

QStringList readFontFamilyNames(const QString &fontFile)
{
	QStringList texts;
	for (const FamilyName &name : familyNamesOf(fontFile, Faces::All))
		texts.append(name.text);
	texts.removeDuplicates();
	return texts;
}

} // namespace quelvar
