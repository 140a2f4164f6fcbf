/*
 * Shows one asset as a card and turns clicks into signals that carry the asset: the button asks
 * for the download, a left press elsewhere on the card for the preview. A slot may delete the
 * card.
 */
#pragma once

#include "assets/catalogue/asset-item.hpp"

#include <QFrame>

class QLabel;
class QPushButton;

namespace quelvar {

class AssetCardWidget : public QFrame {
	Q_OBJECT

public:
	static constexpr QSize cardSize{200, 220};

	AssetCardWidget(const AssetItem &asset, QWidget *parent);

	const AssetItem &asset() const { return item; }

	void setActionText(const QString &text);
	// A null pixmap says that there is none.
	void setThumbnail(const QPixmap &pixmap);

signals:
	void downloadClicked(quelvar::AssetItem asset);
	void previewClicked(quelvar::AssetItem asset);

protected:
	void mousePressEvent(QMouseEvent *event) override;

private:
	AssetItem item;
	QLabel *thumbnailLabel;
	QPushButton *actionButton;
};

} // namespace quelvar
