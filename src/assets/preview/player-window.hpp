#pragma once

#include <QDialog>

class QLabel;
class QPushButton;
class QSlider;

namespace quelvar {

class VideoPlayerWidget;

// A video's preview, with its controls. It deletes itself when it is closed.
class PlayerWindow : public QDialog {
	Q_OBJECT

public:
	PlayerWindow(const QString &name, const QString &filePath, QWidget *parent);

	// From the start. The window may be gone when this returns, because a failure is told in a box.
	void play();

	const QString &file() const { return filePath; }
	// For when the file has been moved. What is playing goes on.
	void setFile(const QString &path) { filePath = path; }

signals:
	void applyClicked();

private:
	QLayout *makeSeekRow();
	QLayout *makeVolumeRow();
	QLayout *makeButtonRow(const QString &name);

	void onPauseClicked();
	void onProgressChanged(int64_t currentMs, int64_t totalMs);
	void onPlaybackFinished();

	QString filePath;
	VideoPlayerWidget *player;
	QLabel *currentTimeLabel = nullptr;
	QSlider *seekSlider = nullptr;
	QLabel *totalTimeLabel = nullptr;
	QPushButton *pauseButton = nullptr;
};

} // namespace quelvar
