/*
 * Registers the streaming-text source type and connects OBS's callbacks to one StreamingTextSource
 * record for each source. Creation and updates both go through streaming_text_apply_settings,
 * which chooses between two modes: several slides are shown by child sources and a transition, a
 * single one by the source's own texture. Ticks advance the animation clock, the pending picture
 * and the slideshow; rendering draws the texture if there is one, and otherwise the transition.
 */
#include "streamtext/source.hpp"

#include "common/log.hpp"
#include "streamtext/properties.hpp"
#include "streamtext/slides.hpp"
#include "streamtext/slideshow.hpp"
#include "streamtext/text-texture.hpp"

namespace quelvar {
namespace {

StreamingTextSource &recordOf(void *data)
{
	return *static_cast<StreamingTextSource *>(data);
}

// Makes the font only to learn whether it can be made. The fallback changes the face and keeps
// size and styles; nullopt means that Arial failed too, and then no text is painted.
std::optional<platform::FontDescription> usableFont(platform::FontDescription description)
{
	if (platform::makeTextFont(description))
		return description;
	streamTextLog.warning("字体 '%s' 不可用，回退到 Arial", description.face.c_str());
	description.face = defaultFontFace;
	if (platform::makeTextFont(description))
		return description;
	return std::nullopt;
}

void streaming_text_apply_settings(StreamingTextSource &self, obs_data_t *data)
{
	// self.settings must stay as it was until the comparisons below are done.
	StreamingTextSettings settings = readStreamingTextSettings(data, self.settings);
	// self.settings.font is the font asked for, self.font the one in use. Comparing the former
	// keeps an unavailable font from being tried and logged again at each update, unless the
	// fallback failed as well.
	if (!self.font || settings.font != self.settings.font)
		self.font = usableFont(settings.font);
	if (settings.effect.effect_type != self.settings.effect.effect_type)
		self.anim_time = 0;
	// Must come before the move, which takes the text away.
	self.slides = splitIntoSlides(settings.text, settings.show.slideshow);
	self.settings = std::move(settings);

	// A slideshow with a single line is painted directly, without children. Children have
	// slideshow switched off, so they end up in the other branch and make no children of their
	// own.
	if (self.slides.size() > 1) {
		// Rendering prefers the source's own texture, so one left over would hide the slideshow.
		// It goes first, because dropTexture zeroes the size that setUpSlideshow then sets.
		if (self.image.texture || self.picture.underWay())
			dropTexture(self);
		setUpSlideshow(self, data);
	} else {
		streaming_text_teardown_slideshow(self);
		requestRaster(self);
	}
}

const char *streaming_text_get_name(void *)
{
	return "流光字文本";
}

// The record belongs to OBS once released, until streaming_text_destroy takes it back.
void *streaming_text_create(obs_data_t *settings, obs_source_t *source)
{
	auto self = std::make_unique<StreamingTextSource>();
	self->source = source;
	self->effect_params = sharedTextEffect();
	streaming_text_apply_settings(*self, settings);
	return self.release();
}

// The slideshow is taken down while the record is still whole; the record is deleted when the if
// statement ends.
void streaming_text_destroy(void *data)
{
	if (const std::unique_ptr<StreamingTextSource> self{static_cast<StreamingTextSource *>(data)})
		streaming_text_teardown_slideshow(*self);
}

uint32_t streaming_text_get_width(void *data)
{
	return recordOf(data).texture_width;
}

uint32_t streaming_text_get_height(void *data)
{
	return recordOf(data).texture_height;
}

// transitionOf hands out a reference of its own, so the transition stays alive while it renders
// without the mutex being held.
void streaming_text_video_render(void *data, gs_effect_t *)
{
	StreamingTextSource &self = recordOf(data);
	if (self.image.texture)
		drawWithEffect(self.effect_params, self.image, self.settings.effect, self.anim_time);
	else if (const OBSSource transition = transitionOf(self))
		obs_source_video_render(transition);
}

// OBS asks this of every source that has children.
bool renderNoAudio(void *, uint64_t *, obs_source_audio_mix *, uint32_t, size_t, size_t)
{
	return false;
}

void registerSourceType()
{
	obs_source_info info{};
	info.id = streamingTextSourceId;
	info.type = OBS_SOURCE_TYPE_INPUT;
	info.output_flags = OBS_SOURCE_VIDEO | OBS_SOURCE_CUSTOM_DRAW | OBS_SOURCE_COMPOSITE | OBS_SOURCE_SRGB;
	info.get_name = streaming_text_get_name;
	info.create = streaming_text_create;
	info.destroy = streaming_text_destroy;
	info.get_width = streaming_text_get_width;
	info.get_height = streaming_text_get_height;
	info.get_defaults = streaming_text_get_defaults;
	info.get_properties = streaming_text_get_properties;
	info.update = streaming_text_update;
	info.video_tick = streaming_text_video_tick;
	info.video_render = streaming_text_video_render;
	info.enum_active_sources = streaming_text_enum_active_sources;
	info.audio_render = renderNoAudio;
	info.icon_type = OBS_ICON_TYPE_TEXT;
	obs_register_source(&info);
}

} // namespace

void startStreamingText()
{
	if (!platform::startTextEngine())
		return streamTextLog.error("GDI+ 初始化失败");
	// A display name exists only for a registered type, so a repeated start ends here. Otherwise
	// the shared effect is forgotten before a new source can ask for it.
	if (obs_source_get_display_name(streamingTextSourceId))
		return;

	forgetSharedTextEffect();
	registerSourceType();
	streamTextLog.info("streaming_text_gdiplus 源注册成功");
}

void stopStreamingText()
{
	platform::stopTextEngine();
}

void streaming_text_update(void *data, obs_data_t *settings)
{
	streaming_text_apply_settings(recordOf(data), settings);
}

void streaming_text_video_tick(void *data, float seconds)
{
	StreamingTextSource &self = recordOf(data);
	// Speed is applied to each step, not to the total, so a new speed carries on from the present
	// position without a jump. At speed 3 a tick of 0.02 s adds 0.06.
	self.anim_time += static_cast<double>(self.settings.effect.effect_speed) * seconds;
	tickPendingRaster(self, seconds);
	tickSlideshow(self, seconds);
}

} // namespace quelvar
