/*
 * Builds the frame that the previews share: a message label with the button row below it.
 * hasArrived and decodePicture write their failures into that label, and addContent hides it, so a
 * message set after content has been added is not seen.
 */
#include "assets/preview/preview-window.hpp"

#include "assets/catalogue/protocol.hpp"
#include "assets/widgets.hpp"

#include <QBoxLayout>

namespace quelvar {

PreviewWindow::PreviewWindow(const QString &loadingText, QLabel *caption, QWidget *parent)
	: QDialog(parent, Qt::Window | Qt::WindowCloseButtonHint), captionLabel(caption),
	  contentLabel(centredLabel(loadingText, "font-size: 14px; padding: 20px;")), column(new QVBoxLayout(this))
{
	setAttribute(Qt::WA_DeleteOnClose);

	auto *buttons = new QHBoxLayout;
	buttons->setContentsMargins(0, 4, 0, 0);
	buttons->addWidget(pushButton("应用", this, &PreviewWindow::applyClicked));
	buttons->addStretch();
	buttons->addWidget(caption);
	buttons->addStretch();
	buttons->addWidget(pushButton("关闭", this, &QWidget::close));

	column->addWidget(contentLabel, 1);
	column->addLayout(buttons);
}

bool PreviewWindow::hasArrived(const HttpResult &reply, const QString &failure)
{
	// A successful reply without a body counts as a failure too.
	const bool arrived = reply.ok && !reply.body.isEmpty();
	if (!arrived)
		showMessage(failure.arg(failureText(reply)));
	return arrived;
}

QPixmap PreviewWindow::decodePicture(const QByteArray &bytes)
{
	QPixmap picture;
	if (!picture.loadFromData(bytes))
		showMessage("图片解析失败");
	return picture;
}

void PreviewWindow::showMessage(const QString &text)
{
	contentLabel->setText(text);
}

void PreviewWindow::addContent(QWidget *widget, int stretch)
{
	contentLabel->hide();
	// The hidden label stays in the column as a marker: a second widget goes in after the first
	// and still above the buttons.
	column->insertWidget(column->indexOf(contentLabel), widget, stretch);
	widget->show();
}

void PreviewWindow::addPicture(const QPixmap &picture, QSize area)
{
	QLabel *label = centredLabel({}, "QLabel { background: transparent; }");
	label->setPixmap(picture.scaled(area, Qt::KeepAspectRatio, Qt::SmoothTransformation));
	addContent(label, 1);
}

} // namespace quelvar
