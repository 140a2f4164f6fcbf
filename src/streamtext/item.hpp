#pragma once

#include <QStringList>

// An item is an HTML file that describes a styled text. Sources are made from it, but keep no link to it.
namespace quelvar {

// Colours are written "#rrggbb". Keys are kept as the file has them, known or not.
struct StreamingTextConfig {
	QString filePath;
	QString text; // Slides are separated by "|".
	QString fontFamily;
	int fontSize = 72;
	QString effect;
	QString colorTheme;
	QString color1;
	QString color2;
	QString textColor;
	double speed = 3.0;
	bool bold = true;
	bool stroke = false;
	QString strokeColor = "#000000";
	int strokeWidth = 2;
	int width = 1920;
	int height = 200;
	QString transition = "none";
	QString transDir = "left";
	int slideTime = 5000; // In milliseconds, as is transSpeed.
	int transSpeed = 500;
	bool loop = true;
	QString align = "center";
	bool gradient = false;
	QString gradColor = "#ffffff";
	int gradDir = 0;
	bool autofit = false;
	int spotSize = 80;

	bool operator==(const StreamingTextConfig &) const = default;
};

// Items are read on the GUI thread, so a larger file counts as unreadable.
inline constexpr qint64 maxItemFileSize = 4 << 20;

// The paths of the folder's items, the newest first.
QStringList listStreamingTextFiles(const QString &folder);

// Never fails: whatever cannot be read keeps its default.
StreamingTextConfig parseStreamingTextFile(const QString &path);

// Whether the item is plain text in slides rather than text with an effect.
bool isSlideshowItem(const StreamingTextConfig &item);

} // namespace quelvar
