#include "assets/preview/player-window.hpp"

#include "assets/preview/video-player-widget.hpp"
#include "assets/widgets.hpp"
#include "common/prompts.hpp"

#include <QBoxLayout>

#include <algorithm>

namespace quelvar {
namespace {

constexpr int seekSteps = 1000;
constexpr const char *smallStyle = "font-size: 11px;";

QString clockText(int64_t milliseconds)
{
	const qint64 seconds = std::max<qint64>(milliseconds, 0) / 1000;
	return QString("%1:%2").arg(seconds / 60, 2, 10, QChar('0')).arg(seconds % 60, 2, 10, QChar('0'));
}

QHBoxLayout *makeRow()
{
	auto *row = new QHBoxLayout;
	row->setContentsMargins(8, 0, 8, 0);
	row->setSpacing(8);
	return row;
}

QLabel *makeSmallLabel(const QString &text, int width)
{
	QLabel *label = plainLabel(text, smallStyle);
	label->setFixedWidth(width);
	return label;
}

} // namespace

PlayerWindow::PlayerWindow(const QString &name, const QString &filePath, QWidget *parent)
	: QDialog(parent, Qt::Window | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint), filePath(filePath),
	  player(new VideoPlayerWidget(this))
{
	setWindowTitle(name);
	setAttribute(Qt::WA_DeleteOnClose);
	setMinimumSize(480, 420);
	resize(720, 580);

	auto *layout = new QVBoxLayout(this);
	layout->setContentsMargins(0, 0, 0, 8);
	layout->setSpacing(4);
	layout->addWidget(player, 1);
	layout->addLayout(makeSeekRow());
	layout->addLayout(makeVolumeRow());
	layout->addLayout(makeButtonRow(name));

	connect(this, &QDialog::finished, player, &VideoPlayerWidget::stop);
	connect(player, &VideoPlayerWidget::progressChanged, this, &PlayerWindow::onProgressChanged);
	connect(player, &VideoPlayerWidget::playbackFinished, this, &PlayerWindow::onPlaybackFinished);
	connect(player, &VideoPlayerWidget::errorOccurred, this, [this](const QString &error) {
		showWarning(this, "播放错误", QString("无法播放视频:\n%1").arg(error));
	});
}

void PlayerWindow::play()
{
	pauseButton->setText("暂停");
	player->play(filePath);
}

QLayout *PlayerWindow::makeSeekRow()
{
	currentTimeLabel = makeSmallLabel("00:00", 44);
	currentTimeLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
	seekSlider = horizontalSlider(seekSteps, 0);
	connect(seekSlider, &QSlider::sliderReleased, this, [this] { player->seekTo(seekSlider->value(), seekSteps); });
	totalTimeLabel = makeSmallLabel("00:00", 44);

	QHBoxLayout *row = makeRow();
	row->addWidget(currentTimeLabel);
	row->addWidget(seekSlider, 1);
	row->addWidget(totalTimeLabel);
	return row;
}

QLayout *PlayerWindow::makeVolumeRow()
{
	QSlider *slider = horizontalSlider(100, 50);
	slider->setFixedWidth(120);
	connect(slider, &QSlider::valueChanged, this,
		[this](int percent) { player->setVolume(static_cast<float>(percent) / 100.0F); });

	QHBoxLayout *row = makeRow();
	row->addWidget(makeSmallLabel("音量", 30));
	row->addWidget(slider);
	row->addWidget(percentLabel(slider, 36, smallStyle));
	row->addStretch();
	return row;
}

QLayout *PlayerWindow::makeButtonRow(const QString &name)
{
	pauseButton = pushButton("暂停", this, &PlayerWindow::onPauseClicked);

	QHBoxLayout *row = makeRow();
	row->addWidget(pushButton("应用", this, &PlayerWindow::applyClicked));
	row->addWidget(pauseButton);
	row->addWidget(centredLabel(name, "font-size: 12px;"), 1);
	row->addWidget(pushButton("关闭", this, &QWidget::close));
	return row;
}

void PlayerWindow::onPauseClicked()
{
	if (!player->isPlaying()) {
		play();
		return;
	}
	player->setPaused(!player->isPaused());
	pauseButton->setText(player->isPaused() ? "播放" : "暂停");
}

void PlayerWindow::onProgressChanged(int64_t currentMs, int64_t totalMs)
{
	if (!seekSlider->isSliderDown())
		seekSlider->setValue(static_cast<int>(currentMs * seekSteps / totalMs));
	currentTimeLabel->setText(clockText(currentMs));
	totalTimeLabel->setText(clockText(totalMs));
}

void PlayerWindow::onPlaybackFinished()
{
	pauseButton->setText("重播");
	seekSlider->setValue(seekSteps);
}

} // namespace quelvar
