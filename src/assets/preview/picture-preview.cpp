#include "assets/preview/picture-preview.hpp"

#include "assets/widgets.hpp"

#include <QBuffer>
#include <QLayout>
#include <QMovie>

namespace quelvar {

PicturePreview::PicturePreview(const QString &name, QWidget *parent)
	: PreviewWindow("正在加载原始图片...", centredLabel({}, "font-size: 11px;"), parent)
{
	setWindowTitle(name);
	setWindowFlag(Qt::WindowMaximizeButtonHint);
	setMinimumSize(400, 340);
	resize(720, 560);
	layout()->setContentsMargins(8, 8, 8, 8);
	layout()->setSpacing(4);
}

void PicturePreview::onPreviewImageLoaded(const HttpResult &reply, const QString &url)
{
	if (!hasArrived(reply, "加载失败: %1"))
		return;

	if (url.endsWith(".gif", Qt::CaseInsensitive) || reply.body.startsWith("GIF8")) {
		playGif(reply.body);
	} else if (const QPixmap picture = decodePicture(reply.body); !picture.isNull()) {
		addPicture(picture, pictureArea());
		captionLabel->setText(QString("原始尺寸: %1 x %2").arg(picture.width()).arg(picture.height()));
	}
}

void PicturePreview::playGif(const QByteArray &bytes)
{
	QLabel *label = centredLabel("GIF 解析失败");
	addContent(label, 1);

	// The movie owns the buffer, which it reads to the last.
	auto *movie = new QMovie(label);
	auto *buffer = new QBuffer(movie);
	buffer->setData(bytes);
	buffer->open(QIODevice::ReadOnly);
	movie->setDevice(buffer);
	if (!movie->isValid() || !movie->jumpToFrame(0))
		return;

	const QSize natural = movie->currentPixmap().size();
	if (natural.boundedTo(pictureArea()) != natural)
		movie->setScaledSize(natural.scaled(pictureArea(), Qt::KeepAspectRatio));
	label->setMovie(movie);
	movie->start();
	captionLabel->setText(QString("GIF %1 x %2").arg(natural.width()).arg(natural.height()));
}

} // namespace quelvar
