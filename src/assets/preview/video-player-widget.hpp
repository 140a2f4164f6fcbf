#pragma once

#include <obs.hpp>

#include <QTimer>
#include <QWidget>

#include <mutex>

namespace quelvar {

class OBSQTDisplay;

// Where a picture of that size goes in a display: as large as fits, and centred.
QRect fitCentred(QSize picture, QSize display);

// Plays a file through a private OBS source. It is heard on the monitoring device, and never goes on air.
class VideoPlayerWidget : public QWidget {
	Q_OBJECT

public:
	explicit VideoPlayerWidget(QWidget *parent);
	~VideoPlayerWidget() override;

	void play(const QString &filePath);
	void stop();

	// True also while paused.
	bool isPlaying() const { return pollTimer.isActive(); }
	bool isPaused() const { return paused; }
	void setPaused(bool pause);

	void seekTo(int64_t part, int64_t whole);
	void setVolume(float fraction);

signals:
	void playbackFinished();
	void errorOccurred(const QString &error);
	void progressChanged(int64_t currentMs, int64_t totalMs);

private:
	static void drawPreview(void *data, uint32_t cx, uint32_t cy);
	OBSSourceAutoRelease exchangeSource(OBSSourceAutoRelease next);
	void pollPlayback();

	OBSQTDisplay *display;
	OBSSourceAutoRelease source;
	std::mutex sourceMutex; // Held by the graphics thread to draw the source, and by the GUI thread to replace it.
	QTimer pollTimer;
	bool paused = false;
	float volume = 0.5F;
};

} // namespace quelvar
