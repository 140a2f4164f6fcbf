#include "platform/text-canvas.hpp"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QTextLayout>
#include <QtMath>

#include <vector>

namespace quelvar::platform {
namespace {

// A QFont that has been used holds on to its thread's font cache, so none is kept between calls.
QFont toQFont(const FontDescription &description)
{
	QFont font(QString::fromStdString(description.face));
	font.setStyleHint(QFont::SansSerif);
	font.setHintingPreference(QFont::PreferNoHinting);
	font.setPixelSize(description.size);
	font.setBold(description.bold);
	font.setItalic(description.italic);
	font.setUnderline(description.underline);
	font.setStrikeOut(description.strikeout);
	return font;
}

struct Line {
	QString text;
	qreal width;
	qreal ascent;
	qreal height;
};

std::vector<Line> linesOf(const std::string &text, const QFont &font)
{
	std::vector<Line> lines;
	for (const QString &each : QString::fromStdString(text).remove(QChar::Null).remove('\r').split('\n')) {
		// Unlike the font's metrics, a layout knows the height of glyphs that are borrowed from other fonts.
		QTextLayout layout(each, font);
		layout.beginLayout();
		const QTextLine line = layout.createLine();
		layout.endLayout();
		lines.push_back({each, QFontMetricsF(font).horizontalAdvance(each), line.ascent(), line.height()});
	}
	return lines;
}

QFont withoutLines(QFont font)
{
	font.setUnderline(false);
	font.setStrikeOut(false);
	return font;
}

QPainterPath pathOf(const TextBox &box, const QFont &font)
{
	const qreal shareOfSlack = box.align == TextAlign::Left ? 0 : box.align == TextAlign::Center ? 0.5 : 1;
	QPainterPath path;
	path.setFillRule(Qt::WindingFill);
	qreal top = box.y;
	for (const Line &line : linesOf(box.text, font)) {
		path.addText(box.x + (box.size.width - line.width) * shareOfSlack, top + line.ascent, font, line.text);
		top += line.height;
	}
	return path;
}

class PainterCanvas final : public TextCanvas {
public:
	PainterCanvas(const FontDescription &font, PixelView view, bool antialias)
		: font(toQFont(font)),
		  image(reinterpret_cast<uchar *>(view.pixels), view.width, view.height, QImage::Format_ARGB32),
		  painter(&image)
	{
		painter.setRenderHint(QPainter::Antialiasing, antialias);
	}

	void shear(float factor, float pivotY) override
	{
		painter.setTransform(QTransform(1, 0, factor, 1, -factor * pivotY, 0));
	}

	void drawText(const TextBox &box, const Paint &paint) override
	{
		painter.fillPath(pathOf(box, font), brushFor(paint));
	}

	void fillPath(const TextBox &box, const Paint &paint) override
	{
		painter.fillPath(pathOf(box, withoutLines(font)), brushFor(paint));
	}

private:
	QBrush brushFor(const Paint &paint) const
	{
		if (paint.from == paint.to)
			return QColor::fromRgba(paint.from);

		// Through the centre of the unit square, just long enough to reach its farthest corners.
		const qreal angle = qDegreesToRadians(qreal{paint.degrees});
		const QPointF direction(std::cos(angle), std::sin(angle));
		const QPointF reach = direction * direction.manhattanLength() / 2;
		const QPointF centre(0.5, 0.5);
		QLinearGradient gradient(centre - reach, centre + reach);
		gradient.setStops({{0, QColor::fromRgba(paint.from)}, {1, QColor::fromRgba(paint.to)}});

		QBrush brush(gradient);
		brush.setTransform(QTransform::fromScale(image.width(), image.height()));
		return brush;
	}

	QFont font;
	QImage image;
	QPainter painter;
};

class PainterFont final : public TextFont {
public:
	explicit PainterFont(FontDescription description) : description(std::move(description)) {}

	std::optional<TextSize> measure(const std::string &text, TextAlign, bool) const override
	{
		TextSize size;
		for (const Line &line : linesOf(text, toQFont(description))) {
			size.width = std::max(size.width, static_cast<float>(line.width));
			size.height += static_cast<float>(line.height);
		}
		return size;
	}

	std::optional<TextInk> ink(const TextBox &box) const override
	{
		const QRectF bounds = pathOf(box, withoutLines(toQFont(description))).boundingRect();
		if (bounds.isEmpty())
			return std::nullopt;
		return TextInk{static_cast<float>(bounds.left()), static_cast<float>(bounds.top()),
			       static_cast<float>(bounds.right()), static_cast<float>(bounds.bottom())};
	}

	std::unique_ptr<TextCanvas> openCanvas(PixelView view, bool antialias) const override
	{
		return std::make_unique<PainterCanvas>(description, view, antialias);
	}

private:
	FontDescription description;
};

} // namespace

// Qt's fonts live as long as the application does.
bool startTextEngine()
{
	return qobject_cast<QGuiApplication *>(QCoreApplication::instance()) != nullptr;
}

void stopTextEngine() {}

std::unique_ptr<TextFont> makeTextFont(const FontDescription &description)
{
	return std::make_unique<PainterFont>(description);
}

} // namespace quelvar::platform
