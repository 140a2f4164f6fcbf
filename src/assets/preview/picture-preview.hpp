#pragma once

#include "assets/preview/preview-window.hpp"

namespace quelvar {

// Shows a still picture or plays a GIF.
class PicturePreview : public PreviewWindow {
public:
	PicturePreview(const QString &name, QWidget *parent);

	void onPreviewImageLoaded(const HttpResult &reply, const QString &url);

private:
	void playGif(const QByteArray &bytes);
	QSize pictureArea() const { return size() - QSize(16, 80); }
};

} // namespace quelvar
