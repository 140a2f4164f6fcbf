#include "assets/preview/font-preview.hpp"

#include "assets/widgets.hpp"

#include <QFontDatabase>
#include <QRegularExpression>
#include <QScrollArea>
#include <QVBoxLayout>

#include <utility>

namespace quelvar {
namespace {

// By a style sheet, because OBS's themes override any font that is set on a widget.
QString fontStyle(QString family, int size)
{
	family.remove(QRegularExpression(R"(["\\\x00-\x1F])"));
	return QString(R"(font-family: "%1"; font-size: %2pt;)").arg(family, QString::number(size));
}

QWidget *makeSampleSheet(const QString &family)
{
	const std::pair<int, QString> samples[] = {
		{48, "AaBbCcDd"},
		{36, family + " 1234567890"},
		{24, "ABCDEFGHIJKLMNOPQRSTUVWXYZ"},
		{24, "abcdefghijklmnopqrstuvwxyz"},
		{18, "The quick brown fox jumps over the lazy dog"},
		{18, family},
		{14, "!@#$%^&*()_+-=[]{}|;':\",./<>?"},
	};

	auto *sheet = new QWidget;
	auto *column = new QVBoxLayout(sheet);
	column->setContentsMargins(8, 8, 8, 8);
	column->setSpacing(10);
	for (const auto &[size, text] : samples) {
		column->addWidget(plainLabel(QString("%1px").arg(size), "font-size: 10px; padding-top: 4px;"));
		column->addWidget(wrappedLabel(text, fontStyle(family, size)));
	}
	column->addStretch();

	auto *scrollArea = new QScrollArea;
	scrollArea->setWidgetResizable(true);
	scrollArea->setStyleSheet("QScrollArea { border: none; }");
	scrollArea->setWidget(sheet);
	return scrollArea;
}

} // namespace

FontPreview::FontPreview(const QString &name, QWidget *parent)
	: PreviewWindow("正在加载字体...", centredLabel(name, "font-size: 12px;"), parent)
{
	setWindowTitle(QString("字体预览 - %1").arg(name));
	setMinimumSize(500, 400);
	resize(600, 480);
	layout()->setContentsMargins(12, 12, 12, 12);
	layout()->setSpacing(8);
}

FontPreview::~FontPreview()
{
	if (fontId >= 0)
		QFontDatabase::removeApplicationFont(fontId);
}

void FontPreview::onFontPreviewImageLoaded(const HttpResult &reply)
{
	if (!hasArrived(reply, "图片加载失败: %1"))
		return;
	if (const QPixmap picture = decodePicture(reply.body); !picture.isNull())
		addPicture(picture, size() - QSize(24, 100));
}

void FontPreview::onPreviewFontLoaded(const HttpResult &reply)
{
	if (!hasArrived(reply, "字体加载失败: %1"))
		return;
	fontId = QFontDatabase::addApplicationFontFromData(reply.body);
	if (fontId < 0) {
		showMessage("字体文件解析失败");
		return;
	}

	const QString family = QFontDatabase::applicationFontFamilies(fontId).value(0, "Unknown");
	const QString heading = QString("字体: %1 (%2)").arg(family, captionLabel->text());
	auto *line = new QFrame;
	line->setFrameShape(QFrame::HLine);
	line->setFrameShadow(QFrame::Sunken);

	addContent(centredLabel(heading, "font-size: 14px; font-weight: bold; padding: 4px;"), 0);
	addContent(line, 0);
	addContent(makeSampleSheet(family), 1);
}

} // namespace quelvar
