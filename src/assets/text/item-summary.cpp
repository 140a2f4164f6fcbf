/*
 * Turns an item into the texts and the swatch style that a row shows. Long texts are cut by
 * excerpt, and colours pass through colorOrWhite on their way into the style sheet.
 */
#include "assets/text/item-summary.hpp"

#include "common/safe-name.hpp"
#include "streamtext/item-styles.hpp"

#include <QRegularExpression>

namespace quelvar {
namespace {

QString titleOf(const StreamingTextConfig &item)
{
	QString text = item.text.isEmpty() ? "(无文字)" : excerpt(item.text).simplified();
	// Counted in the whole text, not in the excerpt: "a|b|c" has two bars and so three slides.
	if (const qsizetype bars = item.text.count('|'); bars > 0)
		text = QString("[%1条轮播] %2").arg(QString::number(bars + 1), text);
	// One arg call for both values, so that a "%2" typed in the item's text is not taken for a
	// place to fill.
	return QString("[%1] %2").arg(itemKindLabel(item), text);
}

QString detailsOf(const StreamingTextConfig &item)
{
	QString details =
		QString("字体: %1 | 字号: %2px").arg(excerpt(item.fontFamily), QString::number(item.fontSize));
	if (!isSlideshowItem(item))
		details = QString("效果: %1 | %2 | 速度: %3s")
				  .arg(excerpt(streamingTextEffectLabel(item.effect)), details,
				       QString::number(item.speed, 'f', 1));
	if (!item.transition.isEmpty() && item.transition != "none")
		details += QString(" | 轮播: %1 %2ms")
				   .arg(excerpt(streamingTextTransitionLabel(item.transition)),
					QString::number(item.slideTime));
	return details;
}

QString colorsOf(const StreamingTextConfig &item)
{
	QString colors = "文字色: " + item.textColor;
	if (!isSlideshowItem(item))
		colors.prepend(QString("起始色: %1 | 结束色: %2 | ").arg(item.color1, item.color2));
	else if (item.gradient)
		colors += QString(" | 渐变: %1 %2°").arg(item.gradColor, QString::number(item.gradDir));
	if (item.stroke)
		colors += QString(" | 描边: %1 %2px").arg(item.strokeColor, QString::number(item.strokeWidth));
	return colors;
}

QString swatchStyleOf(const StreamingTextConfig &item)
{
	// A slideshow's swatch is plain text colour; other items show their two effect colours from
	// left to right.
	const QString fill = isSlideshowItem(item)
				     ? colorOrWhite(item.textColor)
				     : QString("qlineargradient(x1:0, y1:0, x2:1, y2:0, stop:0 %1, stop:1 %2)")
					       .arg(colorOrWhite(item.color1), colorOrWhite(item.color2));
	return QString("background: %1; border-radius: 8px; border: 1px solid palette(mid);").arg(fill);
}

} // namespace

ItemSummary summarizeItem(const StreamingTextConfig &item)
{
	return {titleOf(item), detailsOf(item), colorsOf(item), swatchStyleOf(item)};
}

QString itemKindLabel(const StreamingTextConfig &item)
{
	return isSlideshowItem(item) ? "文本幻灯片" : "动态流光字";
}

QString excerpt(const QString &text)
{
	constexpr qsizetype longest = 60;
	// A text of 60 characters stays whole; one of 61 is cut and gets the ellipsis.
	if (text.size() <= longest)
		return text;
	return textBefore(text, longest) + "…";
}

QString colorOrWhite(const QString &text)
{
	// \z and not $, which would also accept a newline after the sixth digit.
	return text.contains(QRegularExpression(R"(\A#[0-9a-fA-F]{6}\z)")) ? text : "#ffffff";
}

} // namespace quelvar
