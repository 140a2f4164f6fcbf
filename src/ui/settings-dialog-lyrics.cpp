/*
 * Ties the desktop lyric manager to the dialog's lyric controls. The check box starts or stops
 * detection and stores the choice at once, the manager's signal updates the status label and the
 * add button, and that button puts a capture of the one detected player into the current scene.
 * The handlers keep no list of players but ask lyricManager each time, so it must exist before the
 * controls are connected.
 */
#include "ui/settings-dialog.hpp"

#include "common/log.hpp"
#include "lyrics/add-capture.hpp"
#include "lyrics/desktop-lyric-manager.hpp"
#include "ui/tip.hpp"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>

namespace quelvar {
namespace {

QString namesOf(const QList<DetectedLyricPlayer> &players)
{
	QStringList names;
	for (const DetectedLyricPlayer &player : players)
		names.append(player.displayName);
	return names.join("、");
}

} // namespace

void QuelvarSettingsDialog::resumeLyricDetection()
{
	if (!SettingsStore().getBool("DesktopLyricEnabled"))
		return;
	shellLog.info("恢复桌面歌词检测状态: 启用");
	// Detection is started by the toggled signal, through onDesktopLyricToggled. If the box is
	// ticked already, no signal comes and nothing is started twice.
	lyricCheck->setChecked(true);
}

void QuelvarSettingsDialog::onDesktopLyricToggled(bool checked)
{
	if (checked) {
		lyricManager->startDetection();
		showLyricStatus("已启用，检测中...", successColor);
		shellLog.info("桌面歌词检测已启用");
	} else {
		lyricManager->stopDetection();
		showLyricStatus("未启用", idleColor);
		allowAddingLyrics(false);
		shellLog.info("桌面歌词检测已关闭");
	}
	SettingsStore().setBool("DesktopLyricEnabled", checked);
}

void QuelvarSettingsDialog::onLyricDetectionStatusChanged()
{
	const QList<DetectedLyricPlayer> players = lyricManager->getDetectedPlayers();
	QString status = "未启用";
	if (lyricManager->isEnabled())
		status = players.isEmpty() ? "已启用，未检测到歌词，请打开播放器桌面歌词"
					   : QString("已检测到：%1").arg(namesOf(players));

	showLyricStatus(status, players.isEmpty() ? warningColor : successColor);
	allowAddingLyrics(!players.isEmpty());
}

void QuelvarSettingsDialog::onAddDesktopLyricClicked()
{
	// Asked for again, because the players may have changed since the button was enabled.
	const QList<DetectedLyricPlayer> players = lyricManager->getDetectedPlayers();
	if (players.isEmpty())
		return showLyricTip("未检测到桌面歌词窗口，请先开启播放器的桌面歌词", failureColor);
	if (players.size() > 1)
		return showLyricTip(QString("检测到多个播放器(%1)，请只保留一个").arg(namesOf(players)), warningColor);

	// The name doubles as the test for duplicates: a player shown as X gives X歌词, and a source of
	// that name in the scene ends the attempt.
	const QString name = players.first().displayName + "歌词";
	if (isSourceNameInCurrentScene(name))
		return showLyricTip(QString("%1 已在当前场景中，无需重复添加").arg(name), warningColor);

	// An empty result counts as failure. Otherwise the tip shows the returned name, not the
	// requested one.
	const QString added = addLyricCapture(*players.first().rule, name);
	if (added.isEmpty())
		return showLyricTip(QString("✕ 添加 %1 失败，请重试").arg(name), failureColor);
	showLyricTip(QString("✓ 已添加 %1 到当前场景").arg(added), successColor);
}

void QuelvarSettingsDialog::showLyricStatus(const QString &text, const QString &color)
{
	lyricStatusLabel->setText(text);
	// This runs several times a second, and setting even the same style sheet restyles the label.
	if (const QString style = smallPrint(color); lyricStatusLabel->styleSheet() != style)
		lyricStatusLabel->setStyleSheet(style);
}

void QuelvarSettingsDialog::allowAddingLyrics(bool allowed)
{
	addLyricButton->setEnabled(allowed);
	addLyricButton->setToolTip(allowed ? "" : "请先开启播放器的桌面歌词功能，再勾选上方启用桌面歌词");
}

void QuelvarSettingsDialog::showLyricTip(const QString &text, const QString &color)
{
	showTip(lyricTipLabel, text, color);
}

} // namespace quelvar
