#include "lyrics/capture-source.hpp"

#include "common/graphics.hpp"
#include "common/log.hpp"
#include "lyrics/placeholder.hpp"
#include "lyrics/window-grabber.hpp"

#include <atomic>
#include <optional>
#include <utility>

namespace quelvar {
namespace {

CaptureSettings readSettings(obs_data_t *data)
{
	return {
		.window = parseWindowString(obs_data_get_string(data, "window")),
		.showCursor = obs_data_get_bool(data, "cursor"),
		.area = obs_data_get_bool(data, "client_area") ? platform::WindowArea::Client
							       : platform::WindowArea::Whole,
	};
}

// libobs defers a video source's update to the graphics thread, so update and tick never overlap. Any thread
// may render or ask for the size: the texture is guarded by the graphics context, and the size is atomic.
class PrintWindowCapture {
public:
	explicit PrintWindowCapture(obs_data_t *data) : settings(readSettings(data)) {}

	platform::WindowSize size() const { return textureSize; }

	void update(obs_data_t *data)
	{
		const CaptureSettings wanted = readSettings(data);
		if (wanted.window != settings.window)
			showNothing();
		if (wanted != settings)
			feed.reset();
		settings = wanted;
	}

	void tick()
	{
		if (!feed)
			feed.emplace(std::bind_front(&WindowGrabber::grab, std::make_shared<WindowGrabber>(settings)));
		feed->take([this](const LyricFrame &frame) { onFrame(frame); });
	}

	void render() const
	{
		if (!texture)
			return;
		gs_effect_t *effect = obs_get_base_effect(OBS_EFFECT_DEFAULT);
		gs_effect_set_texture(gs_effect_get_param_by_name(effect, "image"), texture.get());
		gs_blend_state_push();
		gs_blend_function(GS_BLEND_SRCALPHA, GS_BLEND_INVSRCALPHA);
		while (gs_effect_loop(effect, "Draw"))
			gs_draw_sprite(texture.get(), 0, 0, 0);
		gs_blend_state_pop();
	}

private:
	void onFrame(const LyricFrame &frame)
	{
		switch (frame.outcome) {
		case LyricFrame::Outcome::NoWindow:
			if (!std::exchange(placeholderShown, true))
				show(placeholderSize, drawPlaceholder());
			break;
		case LyricFrame::Outcome::NoPicture:
			// The window's last picture stays, but the placeholder would now be wrong.
			if (placeholderShown)
				showNothing();
			break;
		case LyricFrame::Outcome::Captured:
			placeholderShown = false;
			show(frame.size, frame.pixels);
			break;
		}
	}

	void show(platform::WindowSize newSize, const std::vector<uint32_t> &pixels)
	{
		const auto width = static_cast<uint32_t>(newSize.width);
		const auto height = static_cast<uint32_t>(newSize.height);
		const GraphicsContext graphics;
		if (textureSize.exchange(newSize) != newSize) {
			texture.reset(gs_texture_create(width, height, GS_BGRA, 1, nullptr, GS_DYNAMIC));
			if (!texture)
				lyricCaptureLog.error("创建纹理失败 (%ux%u)", width, height);
		}
		if (texture)
			gs_texture_set_image(texture.get(), reinterpret_cast<const uint8_t *>(pixels.data()), width * 4,
					     false);
	}

	void showNothing()
	{
		const GraphicsContext graphics;
		texture.reset();
		textureSize = platform::WindowSize{};
		placeholderShown = false;
	}

	CaptureSettings settings;
	std::optional<FrameFeed> feed;
	Texture texture;
	std::atomic<platform::WindowSize> textureSize;
	bool placeholderShown = false;
};

const char *printwindow_capture_get_name(void *)
{
	return "Zelqora歌词显示";
}

void *printwindow_capture_create(obs_data_t *data, obs_source_t *)
{
	return new PrintWindowCapture(data);
}

void printwindow_capture_destroy(void *capture)
{
	delete static_cast<PrintWindowCapture *>(capture);
}

uint32_t printwindow_capture_get_width(void *capture)
{
	return static_cast<PrintWindowCapture *>(capture)->size().width;
}

uint32_t printwindow_capture_get_height(void *capture)
{
	return static_cast<PrintWindowCapture *>(capture)->size().height;
}

void printwindow_capture_get_defaults(obs_data_t *data)
{
	obs_data_set_default_string(data, "window", "");
	obs_data_set_default_bool(data, "cursor", true);
	obs_data_set_default_bool(data, "client_area", true);
}

void printwindow_capture_update(void *capture, obs_data_t *data)
{
	static_cast<PrintWindowCapture *>(capture)->update(data);
}

void printwindow_capture_video_tick(void *capture, float)
{
	static_cast<PrintWindowCapture *>(capture)->tick();
}

void printwindow_capture_video_render(void *capture, gs_effect_t *)
{
	static_cast<PrintWindowCapture *>(capture)->render();
}

} // namespace

void registerPrintWindowCapture()
{
	obs_source_info info{};
	info.id = printWindowCaptureId;
	info.type = OBS_SOURCE_TYPE_INPUT;
	info.output_flags = OBS_SOURCE_VIDEO | OBS_SOURCE_CUSTOM_DRAW;
	info.get_name = printwindow_capture_get_name;
	info.create = printwindow_capture_create;
	info.destroy = printwindow_capture_destroy;
	info.get_width = printwindow_capture_get_width;
	info.get_height = printwindow_capture_get_height;
	info.get_defaults = printwindow_capture_get_defaults;
	info.update = printwindow_capture_update;
	info.video_tick = printwindow_capture_video_tick;
	info.video_render = printwindow_capture_video_render;
	obs_register_source(&info);
}

} // namespace quelvar
