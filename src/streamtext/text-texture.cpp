#include "streamtext/text-texture.hpp"

#include "common/log.hpp"

namespace quelvar {
namespace {

constexpr float restBeforeRaster = 0.15F;

bool upload(StreamingTextSource &self, const std::vector<platform::Argb> &pixels, const CanvasLayout &layout)
{
	const auto width = static_cast<uint32_t>(layout.width);
	const auto height = static_cast<uint32_t>(layout.height);
	const auto *bytes = reinterpret_cast<const uint8_t *>(pixels.data());

	const GraphicsContext graphics;
	self.image.decorated = hasDecoration(self.settings.style);
	if (self.image.texture && self.texture_width == width && self.texture_height == height) {
		gs_texture_set_image(self.image.texture.get(), bytes, width * 4, false);
		return true;
	}
	self.image.texture.reset(gs_texture_create(width, height, GS_BGRA, 1, &bytes, GS_DYNAMIC));
	self.texture_width = width;
	self.texture_height = height;
	return self.image.texture != nullptr;
}

void streaming_text_rasterize(StreamingTextSource &self, const std::string &text)
{
	if (text.empty() || !self.font)
		return dropTexture(self);

	const std::optional<CanvasLayout> layout = layOutText(*self.font, text, self.settings.style);
	if (!layout)
		return streamTextLog.warning("无法测量文本");

	const std::vector<platform::Argb> pixels = paintText(*self.font, *layout, self.settings.style);
	if (pixels.empty() || !upload(self, pixels, *layout)) {
		streamTextLog.error("无法分配 %dx%d 的画布", layout->width, layout->height);
		dropTexture(self);
	}
}

} // namespace

void streaming_text_raster_current(StreamingTextSource &self)
{
	self.raster_pending = false;
	streaming_text_rasterize(self, self.slides.front());
}

void requestRaster(StreamingTextSource &self)
{
	if (!self.image.texture)
		return streaming_text_raster_current(self);
	self.raster_pending = true;
	self.raster_delay = restBeforeRaster;
}

void tickPendingRaster(StreamingTextSource &self, float seconds)
{
	if (!self.raster_pending)
		return;
	self.raster_delay -= seconds;
	if (self.raster_delay <= 0)
		streaming_text_raster_current(self);
}

void dropTexture(StreamingTextSource &self)
{
	self.raster_pending = false;
	const GraphicsContext graphics;
	self.image.texture.reset();
	self.texture_width = 0;
	self.texture_height = 0;
}

} // namespace quelvar
