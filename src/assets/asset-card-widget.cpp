#include "assets/asset-card-widget.hpp"

#include "assets/widgets.hpp"
#include "common/safe-name.hpp"

#include <QBoxLayout>
#include <QMouseEvent>
#include <QTextDocument>

namespace quelvar {
namespace {

QLabel *makeNameLabel(const QString &name)
{
	QLabel *label = plainLabel({}, "font-size: 12px; font-weight: bold;");
	label->setMaximumWidth(186);
	label->ensurePolished(); // So that the name is measured in the font of the style sheet.
	label->setText(label->fontMetrics().elidedText(name, Qt::ElideRight, 180));
	// A tool tip cannot be told that its text is plain.
	label->setToolTip(Qt::mightBeRichText(name) ? Qt::convertFromPlainText(name) : name);
	return label;
}

} // namespace

AssetCardWidget::AssetCardWidget(const AssetItem &asset, QWidget *parent)
	: QFrame(parent), item(asset),
	  thumbnailLabel(plainLabel("加载中...", "QLabel {  border-radius: 6px;  font-size: 12px;}")),
	  actionButton(pushButton("下载", this, [this] { emit downloadClicked(item); }))
{
	setFrameShape(QFrame::StyledPanel);
	setFixedSize(cardSize);
	setCursor(Qt::PointingHandCursor);
	setStyleSheet("quelvar--AssetCardWidget {  border-radius: 8px;}");

	thumbnailLabel->setFixedHeight(120);
	thumbnailLabel->setAlignment(Qt::AlignCenter);
	actionButton->setCursor(Qt::PointingHandCursor);

	const QString tagStyle =
		QString("font-size: 10px; font-weight: bold; color: %1;padding: 1px 5px; border-radius: 3px;")
			.arg(palette().color(QPalette::Highlight).name());
	auto *details = new QHBoxLayout;
	details->setSpacing(4);
	details->addWidget(plainLabel(assetTypeLabel(asset), tagStyle));
	details->addWidget(plainLabel(serverText(asset.sizeFormatted), "font-size: 10px;"));
	details->addStretch();
	details->addWidget(actionButton);

	auto *layout = new QVBoxLayout(this);
	layout->setContentsMargins(6, 6, 6, 6);
	layout->setSpacing(4);
	layout->addWidget(thumbnailLabel);
	layout->addWidget(makeNameLabel(asset.baseName()));
	layout->addLayout(details);
}

void AssetCardWidget::setActionText(const QString &text)
{
	actionButton->setText(text);
}

void AssetCardWidget::setThumbnail(const QPixmap &pixmap)
{
	if (pixmap.isNull()) {
		thumbnailLabel->setText("无预览");
		return;
	}
	layout()->activate(); // A card that has not been shown yet does not know the label's size.
	thumbnailLabel->setPixmap(pixmap.scaled(thumbnailLabel->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

void AssetCardWidget::mousePressEvent(QMouseEvent *event)
{
	QFrame::mousePressEvent(event);
	// Last, because the card may be gone when the signal returns.
	if (event->button() == Qt::LeftButton)
		emit previewClicked(item);
}

} // namespace quelvar
