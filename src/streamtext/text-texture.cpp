/*
 * Has a source's first slide painted in the background and puts the result into its texture during
 * a tick. requestRaster starts at once when there is nothing to show or wait for; otherwise it
 * cancels the running job and restarts a countdown, which tickPendingRaster runs down. The old
 * texture stays on show until its replacement arrives.
 */
#include "streamtext/text-texture.hpp"

#include "common/log.hpp"

namespace quelvar {
namespace {

// In seconds. Each further request starts it again, so a burst of edits leads to one picture.
constexpr float restBeforeRaster = 0.15F;

// Rewrites the texture in place if the size is unchanged. A row is four bytes a pixel, so 800
// pixels take 3200 bytes.
bool upload(StreamingTextSource &self, const Picture &picture)
{
	const auto width = static_cast<uint32_t>(picture.layout->width);
	const auto height = static_cast<uint32_t>(picture.layout->height);
	const auto *bytes = reinterpret_cast<const uint8_t *>(picture.pixels.data());

	// Texture calls need the graphics context, which is held until the function returns.
	const GraphicsContext graphics;
	self.image.decorated = picture.decorated;
	if (self.image.texture && self.texture_width == width && self.texture_height == height) {
		gs_texture_set_image(self.image.texture.get(), bytes, width * 4, false);
		return true;
	}
	self.image.texture.reset(gs_texture_create(width, height, GS_BGRA, 1, &bytes, GS_DYNAMIC));
	self.texture_width = width;
	self.texture_height = height;
	return self.image.texture != nullptr;
}

// Between two frames: until now the last picture went on showing.
void swapIn(StreamingTextSource &self, const Picture &picture)
{
	// Text that cannot be measured leaves the old texture showing; a canvas that cannot be had
	// removes it.
	if (!picture.layout)
		return streamTextLog.warning("无法测量文本");
	if (picture.pixels.empty() || !upload(self, picture)) {
		streamTextLog.error("无法分配 %dx%d 的画布", picture.layout->width, picture.layout->height);
		dropTexture(self);
	}
}

} // namespace

void streaming_text_raster_current(StreamingTextSource &self)
{
	self.raster_pending = false;
	const std::string &text = self.slides.front();
	if (text.empty() || !self.font)
		return dropTexture(self);

	// The lambda holds the order by value and does not capture self, whose settings may change
	// while the worker paints.
	self.picture.start([order = PictureOrder{text, *self.font, self.settings.style}](const auto &cancelled) {
		return makePicture(order, cancelled);
	});
}

void requestRaster(StreamingTextSource &self)
{
	if (!self.image.texture && !self.picture.underWay())
		return streaming_text_raster_current(self);
	// What is being made no longer matters.
	self.picture.cancel();
	self.raster_pending = true;
	self.raster_delay = restBeforeRaster;
}

void tickPendingRaster(StreamingTextSource &self, float seconds)
{
	// Collected before the countdown, since starting the next job would otherwise come ahead of a
	// picture that is already finished.
	if (const std::optional<Picture> picture = self.picture.collect())
		swapIn(self, *picture);
	if (!self.raster_pending)
		return;
	self.raster_delay -= seconds;
	if (self.raster_delay <= 0)
		streaming_text_raster_current(self);
}

void dropTexture(StreamingTextSource &self)
{
	self.raster_pending = false;
	self.picture.cancel();
	const GraphicsContext graphics;
	self.image.texture.reset();
	self.texture_width = 0;
	self.texture_height = 0;
}

} // namespace quelvar
