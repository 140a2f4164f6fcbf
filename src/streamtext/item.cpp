#include "streamtext/item.hpp"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <cmath>

namespace quelvar {
namespace {

// The files come from the network. Wherever a run of characters could be scanned again from every position in
// it, a pattern bounds the run or moves past it with (*SKIP), so that no page takes more than linear time.
class Page {
public:
	explicit Page(QString html) : html(std::move(html)) {}

	// Gives the groups of the first match to the fields, in order. Without a match they stay as they are.
	template <typename... Fields>
	bool read(const char *pattern, Fields &...fields) const
	{
		const QRegularExpressionMatch match = QRegularExpression(pattern).match(html);
		if (!match.hasMatch())
			return false;
		int group = 0;
		(convert(match.captured(++group), fields), ...);
		return true;
	}

private:
	static void convert(const QString &text, QString &field) { field = text; }
	static void convert(const QString &text, int &field) { field = text.toInt(); }
	static void convert(const QString &text, bool &field) { field = text == "1" || text == "bold"; }
	static void convert(const QString &text, double &field)
	{
		const double number = text.toDouble();
		field = std::isfinite(number) ? number : 0.0;
	}

	QString html;
};

bool readHead(const Page &page, StreamingTextConfig &item)
{
	return page.read(R"(streaming-text-meta:\s*w=(\d+)\s+h=(\d+)\s+effect=(\w+)\s+(?:colortheme=\w+\s+)?)"
			 R"(color1=(#[0-9a-fA-F]{6})\s+color2=(#[0-9a-fA-F]{6})\s+textcolor=(#[0-9a-fA-F]{6})\s+)"
			 R"(speed=([\d.]+)\s+fontsize=(\d+)\s+bold=(bold|normal))",
			 item.width, item.height, item.effect, item.color1, item.color2, item.textColor, item.speed,
			 item.fontSize, item.bold);
}

void readOptionalKeys(const Page &page, StreamingTextConfig &item)
{
	item.colorTheme = "custom";
	page.read(R"(\bcolortheme=(\w+)\b)", item.colorTheme);
	page.read(R"(\bstroke=(0|1)\b)", item.stroke);
	page.read(R"(\bstrokecolor=(#[0-9a-fA-F]{6})\b)", item.strokeColor);
	page.read(R"(\bstrokewidth=(\d+)\b)", item.strokeWidth);
	page.read(R"(\btransition=(\w+)\b)", item.transition);
	page.read(R"(\btransdir=(\w+)\b)", item.transDir);
	page.read(R"(\bslidetime=(\d+)\b)", item.slideTime);
	page.read(R"(\btransspeed=(\d+)\b)", item.transSpeed);
	page.read(R"(\bloop=(0|1)\b)", item.loop);
	page.read(R"(\balign=(\w+)\b)", item.align);
	page.read(R"(\bgradient=(0|1)\b)", item.gradient);
	page.read(R"(\bgradcolor=(#[0-9a-fA-F]{6})\b)", item.gradColor);
	page.read(R"(\bgraddir=(\d+)\b)", item.gradDir);
	page.read(R"(\bautofit=(0|1)\b)", item.autofit);
	page.read(R"(\bspotsize=(\d+)\b)", item.spotSize);
}

// Older items have at most their size in the comment. The rest is taken from the page's own styles.
void readOlderForm(const Page &page, StreamingTextConfig &item)
{
	page.read(R"(streaming-text-meta:\s*w=(\d+)\s+h=(\d+))", item.width, item.height);
	page.read(R"(text-container\s+effect-(\w+))", item.effect);
	page.read(R"(font-size:(\d+)px)", item.fontSize);
	page.read(R"(font-weight:(bold|normal);">)", item.bold);
	page.read(R"(animation:\s*+\S{1,200}+\s++([\d.]++)s)", item.speed);
	item.color1 = "#ff00ff";
	item.color2 = "#00ffff";
	item.textColor = "#ffffff";
}

QString readText(const Page &page)
{
	QString list;
	page.read(R"(var texts\s*=\s*\[([^\]]++)(*SKIP)\])", list);
	QStringList slides;
	for (const QRegularExpressionMatch &entry : QRegularExpression("\"([^\"]*)\"").globalMatch(list))
		slides.append(entry.captured(1));

	QString text = slides.join('|');
	if (text.isEmpty() && page.read(R"(>([^<]++)(*SKIP)</span>\s*</div>\s*</body>)", text))
		return text.trimmed();
	return text;
}

} // namespace

QStringList listStreamingTextFiles(const QString &folder)
{
	const QStringList patterns = {"动态字_*.html", "streaming_*.html", "幻灯片_*.html"};
	QStringList paths;
	for (const QString &name : QDir(folder).entryList(patterns, QDir::Files, QDir::Time))
		paths.append(folder + '/' + name);
	return paths;
}

StreamingTextConfig parseStreamingTextFile(const QString &path)
{
	StreamingTextConfig item;
	item.filePath = path;
	QFile file(path);
	if (!file.open(QIODevice::ReadOnly | QIODevice::Text) || file.size() > maxItemFileSize)
		return item;

	const Page page(QString::fromUtf8(file.readAll()));
	if (readHead(page, item))
		readOptionalKeys(page, item);
	else
		readOlderForm(page, item);
	item.text = readText(page);
	page.read("font-family:'([^']+)'", item.fontFamily);
	return item;
}

bool isSlideshowItem(const StreamingTextConfig &item)
{
	return QFileInfo(item.filePath).fileName().startsWith("幻灯片_") || item.effect.isEmpty() ||
	       item.effect == "none";
}

} // namespace quelvar
