/*
 * Plays one file at a time in an OBS media source of its own and draws it into an embedded
 * display. play puts a new source in place, drawPreview renders it on the graphics thread, and a
 * timer polls it for progress until it ends or stop is called. The GUI thread reads source without
 * the lock, because only that thread replaces it; replacement goes through exchangeSource, which
 * takes the lock.
 */
#include "assets/preview/video-player-widget.hpp"

#include "assets/preview/obs-qt-display.hpp"
#include "common/scene.hpp"

#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace quelvar {

QRect fitCentred(QSize picture, QSize display)
{
	// A 1920x1080 picture in an 800x800 display is drawn 800x450, at x 0 and y 400 - 225 = 175.
	const QSize drawn = picture.scaled(display, Qt::KeepAspectRatio);
	return {QPoint(display.width() / 2 - drawn.width() / 2, display.height() / 2 - drawn.height() / 2), drawn};
}

VideoPlayerWidget::VideoPlayerWidget(QWidget *parent) : QWidget(parent), display(new OBSQTDisplay(this))
{
	setMinimumSize(320, 240);
	setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
	display->setSizePolicy(sizePolicy());
	auto *layout = new QVBoxLayout(this);
	layout->setContentsMargins(0, 0, 0, 0);
	layout->addWidget(display);

	connect(display, &OBSQTDisplay::DisplayCreated, this,
		[this] { obs_display_add_draw_callback(display->obsDisplay(), drawPreview, this); });

	pollTimer.setInterval(500);
	connect(&pollTimer, &QTimer::timeout, this, &VideoPlayerWidget::pollPlayback);
}

VideoPlayerWidget::~VideoPlayerWidget()
{
	stop();
	delete display; // Now, while the members that its draw callback uses still exist.
}

void VideoPlayerWidget::play(const QString &filePath)
{
	stop();

	const OBSDataAutoRelease settings = obs_data_create();
	obs_data_set_string(settings, "local_file", qUtf8Printable(filePath));
	obs_data_set_bool(settings, "is_local_file", true);
	obs_data_set_bool(settings, "looping", false);
	obs_data_set_bool(settings, "restart_on_activate", true);
	obs_data_set_bool(settings, "close_when_inactive", false);
	exchangeSource(createPrivateSource("ffmpeg_source", "asset_preview_player", settings));
	if (!source) {
		emit errorOccurred("无法创建媒体源");
		return;
	}

	obs_source_set_volume(source, volume);
	obs_source_set_monitoring_type(source, OBS_MONITORING_TYPE_MONITOR_ONLY);
	// The source is in no scene, so nothing else would activate it, and activation is what starts
	// the file. stop takes both counts back.
	obs_source_inc_active(source);
	obs_source_inc_showing(source);
	paused = false;
	pollTimer.start();
}

void VideoPlayerWidget::stop()
{
	pollTimer.stop();
	if (const OBSSourceAutoRelease stopped = exchangeSource(nullptr)) {
		obs_source_dec_showing(stopped);
		obs_source_dec_active(stopped);
	}
}

void VideoPlayerWidget::setPaused(bool pause)
{
	paused = pause;
	if (source)
		obs_source_media_play_pause(source, paused);
}

void VideoPlayerWidget::seekTo(int64_t part, int64_t whole)
{
	// Multiplying comes first because the division is an integer one: part 250 of whole 1000 in
	// 60000 ms gives 15000, where 250 / 1000 alone would be 0. whole must not be zero.
	if (const int64_t duration = source ? obs_source_media_get_duration(source) : 0; duration > 0)
		obs_source_media_set_time(source, part * duration / whole);
}

void VideoPlayerWidget::setVolume(float fraction)
{
	volume = fraction;
	if (source)
		obs_source_set_volume(source, volume);
}

OBSSourceAutoRelease VideoPlayerWidget::exchangeSource(OBSSourceAutoRelease next)
{
	const std::lock_guard lock(sourceMutex);
	// The old source is handed to the caller, so it is released after the lock is given up and
	// does not hold up drawing.
	return std::exchange(source, std::move(next));
}

void VideoPlayerWidget::drawPreview(void *data, uint32_t cx, uint32_t cy)
{
	auto &player = *static_cast<VideoPlayerWidget *>(data);
	const std::lock_guard lock(player.sourceMutex);
	if (!player.source)
		return;

	// A source has no size until its first frame is decoded.
	const int width = std::max(1, static_cast<int>(obs_source_get_width(player.source)));
	const int height = std::max(1, static_cast<int>(obs_source_get_height(player.source)));
	const QRect viewport = fitCentred({width, height}, {static_cast<int>(cx), static_cast<int>(cy)});

	gs_viewport_push();
	gs_projection_push();
	// The projection is in the source's own pixels; the viewport does the scaling.
	gs_ortho(0.0F, static_cast<float>(width), 0.0F, static_cast<float>(height), -100.0F, 100.0F);
	gs_set_viewport(viewport.x(), viewport.y(), viewport.width(), viewport.height());
	obs_source_video_render(player.source);
	gs_projection_pop();
	gs_viewport_pop();
}

void VideoPlayerWidget::pollPlayback()
{
	// The timer runs only between play and stop, so there is a source here.
	const obs_media_state state = obs_source_media_get_state(source);
	if (state == OBS_MEDIA_STATE_ENDED || state == OBS_MEDIA_STATE_ERROR) {
		pollTimer.stop();
		emit playbackFinished();
	} else if (const int64_t duration = obs_source_media_get_duration(source); duration > 0) {
		emit progressChanged(obs_source_media_get_time(source), duration);
	}
}

} // namespace quelvar
