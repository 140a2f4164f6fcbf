#include "streamtext/slideshow.hpp"

#include "common/log.hpp"
#include "common/scene.hpp"

#include <algorithm>
#include <string_view>

namespace quelvar {
namespace {

constexpr uint32_t smallestSide = 4;

// The slide on screen, the one that it is changing from, and the next, whose picture is made meanwhile.
constexpr size_t slidesHeld = 3;

// By trans_type.
constexpr std::array transitionIds = {"cut_transition", "cut_transition", "fade_transition", "swipe_transition",
				      "slide_transition"};

bool isTimed(SlideTransition kind)
{
	return kind != SlideTransition::None && kind != SlideTransition::Cut;
}

const char *streaming_text_direction_name(const SlideshowSettings &show)
{
	// By trans_dir. OBS's slide and swipe name the way that the next slide travels, the opposite of where it
	// comes from; the others take no direction.
	constexpr std::array forOthers = {"left", "right", "up", "down"};
	constexpr std::array forTravel = {"right", "left", "down", "up"};
	const bool travels = show.trans_type == SlideTransition::Slide || show.trans_type == SlideTransition::Swipe;
	return (travels ? forTravel : forOthers)[show.trans_dir];
}

uint32_t obsAlignment(platform::TextAlign align)
{
	constexpr std::array<uint32_t, 3> alignments = {OBS_ALIGN_LEFT, OBS_ALIGN_CENTER, OBS_ALIGN_RIGHT};
	return alignments[static_cast<size_t>(align)];
}

OBSDataAutoRelease childSettings(obs_data_t *parent, const std::string &slide)
{
	OBSDataAutoRelease settings = obs_data_create();
	obs_data_apply(settings, parent);
	obs_data_set_string(settings, textkey::text, slide.c_str());
	obs_data_set_bool(settings, textkey::slideshow, false);
	obs_data_set_bool(settings, textkey::loop, false);
	obs_data_set_int(settings, textkey::transType, 0);
	obs_data_set_int(settings, textkey::transSpeed, 0);
	return settings;
}

void setUpChildren(StreamingTextSource &self, obs_data_t *settings)
{
	const size_t count = std::min(self.slides.size(), slidesHeld);
	if (self.children.size() == count) {
		// A mere update would leave a child with the values that the parent has put back to their defaults.
		for (size_t index = 0; index < count; ++index)
			obs_source_reset_settings(self.children[index], childSettings(settings, self.slides[index]));
		return;
	}

	streaming_text_teardown_slideshow(self);
	for (size_t index = 0; index < count; ++index) {
		if (auto child =
			    createPrivateSource(streamingTextSourceId, {}, childSettings(settings, self.slides[index])))
			self.children.push_back(std::move(child));
		else
			streamTextLog.warning("创建幻灯片子源失败");
	}
}

// The child's picture is then made while the slide before it is on screen.
void prepare(obs_source_t *child, const std::string &slide)
{
	const OBSDataAutoRelease settings = obs_source_get_settings(child);
	if (slide == obs_data_get_string(settings, textkey::text))
		return;
	const OBSDataAutoRelease change = obs_data_create();
	obs_data_set_string(change, textkey::text, slide.c_str());
	obs_source_update(child, change);
}

bool isReady(obs_source_t *child, const std::string &slide)
{
	const auto &record = *static_cast<const StreamingTextSource *>(obs_obj_get_data(child));
	return record.settings.text == slide && !record.raster_pending && !record.picture.underWay();
}

void measureSlides(StreamingTextSource &self)
{
	self.slides_extent = {};
	if (!self.font)
		return self.measuring.cancel();
	self.measuring.start([texts = self.slides, font = *self.font, style = self.settings.style](
				     const auto &cancelled) { return largestCanvas(texts, font, style, cancelled); });
}

void replaceTransition(StreamingTextSource &self, obs_source_t *transition)
{
	const OBSSource old = self.transition_source;
	{
		const std::lock_guard lock(self.slideshow_mutex);
		self.transition_source = transition;
	}
	if (transition)
		obs_source_add_active_child(self.source, transition);
	if (old) {
		obs_source_remove_active_child(self.source, old);
		obs_transition_clear(old);
	}
}

void setUpTransition(StreamingTextSource &self)
{
	const SlideshowSettings &show = self.settings.show;
	const char *id = transitionIds[static_cast<size_t>(show.trans_type)];
	if (!self.transition_source || std::string_view(obs_source_get_id(self.transition_source)) != id)
		replaceTransition(self, createPrivateSource(id, {}, nullptr));
	if (!self.transition_source)
		return streamTextLog.error("创建过渡源失败: %s", id);

	const OBSDataAutoRelease settings = obs_data_create();
	obs_data_set_string(settings, "direction", streaming_text_direction_name(show));
	if (show.trans_type == SlideTransition::Swipe)
		obs_data_set_bool(settings, "swipe_in", true);
	obs_source_update(self.transition_source, settings);
	obs_transition_set_alignment(self.transition_source, obsAlignment(self.settings.style.align));
	obs_transition_set_scale_type(self.transition_source, OBS_TRANSITION_SCALE_ASPECT);
}

// A child takes its new size some ticks after its update, so this runs in every tick. The slides that no
// child holds count as well, so that the size stays as the show goes on; until they are measured, the size
// stays as it was.
void fitToChildren(StreamingTextSource &self)
{
	if (const std::optional<Extent> extent = self.measuring.collect())
		self.slides_extent = *extent;
	else if (self.measuring.underWay())
		return;
	uint32_t width = std::max(smallestSide, self.slides_extent.width);
	uint32_t height = std::max(smallestSide, self.slides_extent.height);
	for (obs_source_t *child : self.children) {
		width = std::max(width, obs_source_get_width(child));
		height = std::max(height, obs_source_get_height(child));
	}
	obs_transition_set_size(self.transition_source, width, height);
	self.texture_width = width;
	self.texture_height = height;
}

void streaming_text_switch_slide(StreamingTextSource &self, bool force)
{
	const SlideshowSettings &show = self.settings.show;
	obs_source_t *child = self.children[self.shown_child];
	if (force || !isTimed(show.trans_type))
		return obs_transition_set(self.transition_source, child);

	const auto milliseconds = static_cast<uint32_t>(std::max(1.0F, show.trans_speed * 1000));
	obs_transition_start(self.transition_source, OBS_TRANSITION_MODE_AUTO, milliseconds, child);
}

} // namespace

void setUpSlideshow(StreamingTextSource &self, obs_data_t *settings)
{
	self.slide_index = 0;
	self.shown_child = 0;
	self.slide_timer = 0;
	setUpChildren(self, settings);
	if (self.children.empty())
		return;

	setUpTransition(self);
	if (!self.transition_source)
		return;
	measureSlides(self);
	fitToChildren(self);
	streaming_text_switch_slide(self, true);
}

void streaming_text_teardown_slideshow(StreamingTextSource &self)
{
	replaceTransition(self, nullptr);
	self.children.clear();
	self.measuring.cancel();
	self.slides_extent = {};
}

void tickSlideshow(StreamingTextSource &self, float seconds)
{
	if (!self.transition_source)
		return;
	fitToChildren(self);

	// The transition's own time comes on top, so that each slide stands still for the whole slide_time.
	const SlideshowSettings &show = self.settings.show;
	const float period = show.slide_time + (isTimed(show.trans_type) ? show.trans_speed : 0);
	self.slide_timer += seconds;
	if (self.slide_timer < period)
		return;

	const size_t next = (self.slide_index + 1) % self.slides.size();
	if (next == 0 && !show.loop) {
		self.slide_timer -= period;
		return;
	}
	// Until the next picture is ready the slide on screen stays, and the next one still gets all its time.
	const size_t nextChild = (self.shown_child + 1) % self.children.size();
	if (!isReady(self.children[nextChild], self.slides[next])) {
		self.slide_timer = period;
		return;
	}
	self.slide_timer -= period;
	self.slide_index = next;
	self.shown_child = nextChild;
	streaming_text_switch_slide(self, false);

	const size_t afterNext = (next + 1) % self.slides.size();
	if (afterNext != 0 || show.loop)
		prepare(self.children[(nextChild + 1) % self.children.size()], self.slides[afterNext]);
}

OBSSource transitionOf(StreamingTextSource &self)
{
	const std::lock_guard lock(self.slideshow_mutex);
	return self.transition_source;
}

void streaming_text_enum_active_sources(void *data, obs_source_enum_proc_t callback, void *param)
{
	// A reference of our own might turn out to be the last, and destroy the transition under the caller's locks.
	auto &self = *static_cast<StreamingTextSource *>(data);
	const std::lock_guard lock(self.slideshow_mutex);
	if (self.transition_source)
		callback(self.source, self.transition_source, param);
}

} // namespace quelvar
