#include "assets/import/lut-file.hpp"

#include "assets/import/media-check.hpp"

#include <QFile>
#include <QFileInfo>

#include <array>
#include <charconv>
#include <optional>
#include <variant>

namespace quelvar {
namespace {

// The largest table that the format allows and real LUTs use. The filter takes room for a cube of the size also
// for a one-dimensional table.
constexpr qint64 largestSize = 256;
constexpr qint64 smallestSize = 2;
// The filter takes a picture only as 64 × 64 × 64 colours, in tiles of 64 × 64 pixels.
constexpr int pictureCells = 64;
// The filter reads a .cube file in pieces of this many bytes, so a longer line counts as several there.
constexpr qint64 pieceSize = 256;

using Triple = std::array<float, 3>;

const char *skipBlanks(const char *at, const char *end)
{
	while (at != end && (*at == ' ' || *at == '\t' || *at == '\r' || *at == '\n'))
		++at;
	return at;
}

// Three numbers at the start of the text, however it goes on, in any locale.
std::optional<Triple> readTriple(const char *at, const char *end)
{
	Triple values{};
	for (float &value : values) {
		at = skipBlanks(at, end);
		if (at != end && *at == '+')
			++at;
		const auto [next, error] = std::from_chars(at, end, value);
		if (error != std::errc())
			return std::nullopt;
		at = next;
	}
	return values;
}

// What follows the keyword at the very start of the line.
std::optional<QByteArray> valueOf(const QByteArray &line, const char *keyword)
{
	return line.startsWith(keyword) ? std::optional(line.mid(qstrlen(keyword))) : std::nullopt;
}

struct CubeHeader {
	std::optional<qint64> size1d;
	std::optional<qint64> size3d;
	Triple domainMin = {0, 0, 0};
	Triple domainMax = {1, 1, 1};

	void read(const QByteArray &line)
	{
		if (auto value = valueOf(line, "DOMAIN_MIN"); value && readTriple(value->cbegin(), value->cend()))
			domainMin = *readTriple(value->cbegin(), value->cend());
		else if (value = valueOf(line, "DOMAIN_MAX"); value && readTriple(value->cbegin(), value->cend()))
			domainMax = *readTriple(value->cbegin(), value->cend());
		else if (value = valueOf(line, "LUT_1D_SIZE"); value)
			size1d = sizeIn(*value).value_or(size1d.value_or(0));
		else if (value = valueOf(line, "LUT_3D_SIZE"); value)
			size3d = sizeIn(*value).value_or(size3d.value_or(0));
	}

	static std::optional<qint64> sizeIn(const QByteArray &text)
	{
		bool ok = false;
		const qint64 size = text.simplified().split(' ').value(0).toLongLong(&ok);
		return ok ? std::optional(size) : std::nullopt;
	}

	// The number of entries that the filter reads, or what is wrong.
	std::variant<qint64, QString> entries() const
	{
		const bool is1d = size1d.value_or(0) != 0;
		const qint64 size = is1d ? *size1d : size3d.value_or(0);
		if (size == 0)
			return QString("LUT 文件缺少 LUT_3D_SIZE 或 LUT_1D_SIZE");
		if (size < smallestSize || size > largestSize)
			return QString("LUT 文件的尺寸 %1 不在 %2 到 %3 之间")
				.arg(QString::number(size), QString::number(smallestSize),
				     QString::number(largestSize));
		for (size_t channel = 0; channel < domainMin.size(); ++channel) {
			if (!(domainMin[channel] < domainMax[channel]))
				return QString("LUT 文件的 DOMAIN_MIN 不小于 DOMAIN_MAX");
		}
		return is1d ? size : size * size * size;
	}
};

QString cubeProblem(const QString &path)
{
	QFile file(path);
	if (!file.open(QIODevice::ReadOnly))
		return "无法读取 LUT 文件";

	std::array<char, pieceSize> piece{};
	CubeHeader header;
	std::optional<qint64> expected;
	qint64 found = 0;
	for (qint64 length; (length = file.readLine(piece.data(), piece.size())) > 0;) {
		const char *end = piece.data() + length;
		if (!readTriple(piece.data(), end)) {
			if (!expected)
				header.read(QByteArray(piece.data(), length));
			continue;
		}
		if (!expected) {
			const auto entries = header.entries();
			if (const QString *problem = std::get_if<QString>(&entries))
				return *problem;
			expected = std::get<qint64>(entries);
		}
		if (++found > *expected)
			return QString("LUT 文件的数据多于文件头所说的 %1 行").arg(*expected);
	}
	if (file.error() != QFile::NoError)
		return "无法读取 LUT 文件";
	if (!expected)
		return "LUT 文件中没有数据";
	if (found < *expected)
		return QString("LUT 文件只有 %1 行数据，而文件头要求 %2 行")
			.arg(QString::number(found), QString::number(*expected));
	return {};
}

QString pictureProblem(const QString &path)
{
	const std::optional<QSize> size = pictureSize(path);
	if (!size)
		return "LUT 图片无法解码";
	const bool tiled = size->width() % pictureCells == 0 && size->height() % pictureCells == 0;
	if (!tiled || qint64{size->width()} * size->height() != qint64{pictureCells} * pictureCells * pictureCells)
		return QString("LUT 图片的尺寸 %1 x %2 不是 LUT 的排列")
			.arg(QString::number(size->width()), QString::number(size->height()));
	return {};
}

} // namespace

QString lutFileProblem(const QString &path)
{
	// As the filter tells the two kinds apart.
	return QFileInfo(path).suffix().compare("cube", Qt::CaseInsensitive) == 0 ? cubeProblem(path)
										  : pictureProblem(path);
}

} // namespace quelvar
