#pragma once

#include "assets/preview/preview-window.hpp"

namespace quelvar {

// Shows a font's picture, or a sheet of samples in the font itself.
class FontPreview : public PreviewWindow {
public:
	FontPreview(const QString &name, QWidget *parent);
	~FontPreview() override;

	void onFontPreviewImageLoaded(const HttpResult &reply);
	void onPreviewFontLoaded(const HttpResult &reply);

private:
	int fontId = -1; // Of the application font, which lives as long as the window.
};

} // namespace quelvar
