#pragma once

#include "streamtext/item.hpp"

// How an item is put to the user.
namespace quelvar {

// The three lines of a row, as plain text, and the style sheet of its swatch.
struct ItemSummary {
	QString title;
	QString details;
	QString colors;
	QString swatchStyle;
};

ItemSummary summarizeItem(const StreamingTextConfig &item);

QString itemKindLabel(const StreamingTextConfig &item);

// The beginning of a text that is too long for a label. An item's text may be as long as its file.
QString excerpt(const QString &text);

// The text when it is a colour of the form "#rrggbb", else white. Nothing else may reach a style sheet.
QString colorOrWhite(const QString &text);

} // namespace quelvar
