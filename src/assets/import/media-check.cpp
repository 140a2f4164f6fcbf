#include "assets/import/media-check.hpp"

#include "common/scene.hpp"
#include "common/workers.hpp"

#include <graphics/image-file.h>

#include <atomic>
#include <thread>

namespace quelvar {
namespace {

using namespace std::chrono_literals;

// A file on disk opens within milliseconds. One that takes longer gets the benefit of the doubt.
constexpr auto verdictLimit = 5s;

struct Probe {
	std::atomic<bool> ended = false;
	std::atomic<bool> heard = false;
};

void onEnded(void *probe, calldata_t *)
{
	static_cast<Probe *>(probe)->ended = true;
}

void onAudio(void *probe, obs_source_t *, const audio_data *, bool)
{
	static_cast<Probe *>(probe)->heard = true;
}

// Until the condition holds or the time is up. False when the time ran out.
template <typename Condition>
bool waitFor(Condition condition, std::chrono::milliseconds limit)
{
	const auto deadline = std::chrono::steady_clock::now() + limit;
	while (!condition()) {
		if (std::chrono::steady_clock::now() > deadline || stopRequested())
			return false;
		std::this_thread::sleep_for(5ms);
	}
	return true;
}

} // namespace

std::optional<QSize> pictureSize(const QString &file)
{
	gs_image_file_t image;
	gs_image_file_init(&image, qUtf8Printable(file));
	const bool loaded = image.loaded;
	const QSize size(static_cast<int>(image.cx), static_cast<int>(image.cy));
	obs_enter_graphics();
	gs_image_file_free(&image);
	obs_leave_graphics();
	return loaded ? std::optional(size) : std::nullopt;
}

bool playsAsMedia(const QString &file)
{
	const OBSDataAutoRelease settings = obs_data_create();
	obs_data_set_bool(settings, "is_local_file", true);
	// Round and round, so that only a failure ends it. And at once, though nothing shows it.
	obs_data_set_bool(settings, "looping", true);
	obs_data_set_bool(settings, "restart_on_activate", false);
	const OBSSourceAutoRelease source = createPrivateSource("ffmpeg_source", "媒体检查", settings);
	if (!source)
		return true;

	// Heard before the file is given, since a failure is over within milliseconds.
	Probe probe;
	signal_handler_t *handler = obs_source_get_signal_handler(source);
	signal_handler_connect(handler, "media_ended", onEnded, &probe);
	obs_source_add_audio_capture_callback(source, onAudio, &probe);
	obs_data_set_string(settings, "local_file", qUtf8Printable(file));
	obs_source_update(source, settings);

	const auto shows = [&] { return obs_source_get_width(source) > 0 || probe.heard; };
	const bool plays = !waitFor([&] { return shows() || probe.ended; }, verdictLimit) || shows();
	obs_source_remove_audio_capture_callback(source, onAudio, &probe);
	signal_handler_disconnect(handler, "media_ended", onEnded, &probe);
	return plays;
}

} // namespace quelvar
