/*
 * Adds a row of buttons to OBS's controls dock and turns clicks into starting or stopping the
 * audio output, opening a preview or showing the settings dialog. The choice of track and device
 * is loaded on construction, handed to a new engine at a start, and replaced and saved when the
 * dialog is accepted. The output counts as running while an engine exists, and updateToggleButton
 * redraws the start button from that state. Without a usable dock layout there are no buttons, but
 * the output can still be started.
 */
#include "ui/quelvar-widget.hpp"

#include "audio/audio-output-engine.hpp"
#include "common/log.hpp"
#include "common/prompts.hpp"
#include "ui/settings-dialog.hpp"

#include <QApplication>
#include <QBoxLayout>
#include <QDockWidget>
#include <QEvent>
#include <QFontMetrics>
#include <QFrame>
#include <QPushButton>

#include <utility>

namespace quelvar {
namespace {

// Each lookup needs the one before it, so the first that fails is logged and ends the search with
// null.
QVBoxLayout *findControlsLayout(const QWidget *mainWindow)
{
	const auto missing = [](const char *message) {
		shellLog.error("%s", message);
		return nullptr;
	};
	if (!mainWindow)
		return missing("无法获取主窗口");
	const auto *dock = mainWindow->findChild<QDockWidget *>("controlsDock");
	if (!dock)
		return missing("无法找到 controlsDock");
	if (!dock->widget())
		return missing("无法获取 controlsDock 内容");
	// Newer versions of OBS keep their buttons in a themed frame within the dock's own layout.
	auto *layout = dock->widget()->findChild<QVBoxLayout *>("buttonsVLayout");
	if (!layout)
		layout = qobject_cast<QVBoxLayout *>(dock->widget()->layout());
	return layout ? layout : missing("无法获取 controlsDock 布局");
}

QPushButton *makeGearButton()
{
	auto *gear = new QPushButton(QIcon(":/quelvar/general.svg"), {});
	gear->setAccessibleName("音频输出设置");
	gear->setToolTip("音频输出设置");
	gear->setProperty("themeID", "configIconSmall");
	QSizePolicy square(QSizePolicy::Fixed, QSizePolicy::Fixed);
	square.setHeightForWidth(true);
	gear->setSizePolicy(square);
	return gear;
}

} // namespace

QuelvarWidget::QuelvarWidget(QWidget *mainWindow)
	: QObject(mainWindow), mainWindow(mainWindow), choice(OutputChoice::read(SettingsStore()))
{
	if (QVBoxLayout *layout = findControlsLayout(mainWindow))
		addButtons(layout);
}

QuelvarWidget::~QuelvarWidget()
{
	// The dialog is a child of the main window, not of this object, so it has to be deleted here.
	// If it is already gone, the QPointer is null and the delete does nothing.
	delete settingsDialog;
}

void QuelvarWidget::addButtons(QVBoxLayout *dockLayout)
{
	toggleButton = new QPushButton("启动音频输出");
	toggleButton->setCheckable(true);
	toggleButton->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
	toggleButton->setProperty("themeID", "streamButton");
	toggleButton->installEventFilter(this);
	connect(toggleButton, &QPushButton::clicked, this, &QuelvarWidget::onToggleButtonClicked);

	auto *cleanPreviewButton = new QPushButton("纯净预览");
	cleanPreviewButton->setToolTip("打开独立的预览窗口，方便第三方软件捕获（画面与画布一致）");
	cleanPreviewButton->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
	connect(cleanPreviewButton, &QPushButton::clicked, this, &QuelvarWidget::onCleanPreviewButtonClicked);

	settingsButton = makeGearButton();
	connect(settingsButton, &QPushButton::clicked, this, &QuelvarWidget::onSettingsButtonClicked);

	auto *row = new QHBoxLayout;
	row->setSpacing(4);
	// The themed frame has a padding of its own.
	const int margin = qobject_cast<QFrame *>(dockLayout->parentWidget()) ? 0 : 4;
	row->setContentsMargins(margin, margin, margin, margin);
	row->addWidget(toggleButton);
	row->addWidget(cleanPreviewButton);
	row->addWidget(settingsButton);
	dockLayout->addLayout(row);
}

// Keeps the gear square, and as high as the start button in every theme.
bool QuelvarWidget::eventFilter(QObject *watched, QEvent *event)
{
	// The filter is installed before the gear exists, hence the null test. A start button 26 high
	// makes the gear 26 by 26.
	if (event->type() == QEvent::Resize && watched == toggleButton && settingsButton)
		settingsButton->setFixedSize(toggleButton->height(), toggleButton->height());
	return QObject::eventFilter(watched, event);
}

QuelvarSettingsDialog *QuelvarWidget::ensureSettingsDialog()
{
	if (!settingsDialog) {
		settingsDialog = new QuelvarSettingsDialog(mainWindow);
		connect(settingsDialog, &QDialog::finished, this, &QuelvarWidget::onSettingsDialogFinished);
	}
	return settingsDialog;
}

void QuelvarWidget::startAudioOutput()
{
	if (isRunning())
		return;
	if (choice.deviceId.isEmpty()) {
		// The click has already flipped the checkable button, so it is set back to the real state
		// before the box opens.
		updateToggleButton();
		return showWarning(mainWindow, "音频输出", "请先在设置中选择输出设备。");
	}
	// The engine reports from a thread of its own. This object outlives it, and drops what arrives after it.
	auto started = std::make_unique<AudioOutputEngine>(choice.mixTrack, choice.deviceId, choice.deviceName, [this] {
		// Queued, so the update runs on this object's thread, where widgets may be touched, and
		// not on the engine's.
		QMetaObject::invokeMethod(this, &QuelvarWidget::updateToggleButton, Qt::QueuedConnection);
	});
	// Until the start succeeds, a local holds the new engine, so a failure destroys it on return
	// and isRunning stays false.
	if (const std::optional<QString> failure = started->start()) {
		updateToggleButton();
		const QString device =
			QFontMetrics(QApplication::font()).elidedText(choice.deviceName, Qt::ElideMiddle, 320);
		return showWarning(mainWindow, "音频输出",
				   QString("无法打开输出设备“%1”，音频输出未启动。\n%2").arg(device, *failure));
	}
	engine = std::move(started);
	updateToggleButton();
}

void QuelvarWidget::resumeAudioOutput()
{
	startAudioOutput();
	// Set from the outcome, so that isWanted still holds after a failed start.
	resumeIsPending = !isRunning();
}

void QuelvarWidget::stopAudioOutput()
{
	engine.reset();
	updateToggleButton();
}

void QuelvarWidget::updateToggleButton()
{
	if (!toggleButton)
		return;
	const bool isWaiting = isRunning() && engine->isWaitingForDevice();
	toggleButton->setText(!isRunning() ? "启动音频输出" : isWaiting ? "等待输出设备" : "停止音频输出");
	toggleButton->setToolTip(isWaiting ? "输出设备不可用，接回后自动继续播放。点击可停止音频输出。" : "");
	toggleButton->setChecked(isRunning());
}

void QuelvarWidget::onToggleButtonClicked()
{
	// A click is the user's own decision and ends the pending resume, whichever way it goes.
	resumeIsPending = false;
	if (isRunning())
		stopAudioOutput();
	else
		startAudioOutput();
}

void QuelvarWidget::onSettingsButtonClicked()
{
	QuelvarSettingsDialog *dialog = ensureSettingsDialog();
	dialog->preselect(choice);
	dialog->show();
	dialog->raise();
	dialog->activateWindow();
}

void QuelvarWidget::onCleanPreviewButtonClicked()
{
	cleanPreview.open();
}

void QuelvarWidget::onSettingsDialogFinished(int result)
{
	if (result != QDialog::Accepted)
		return;
	const OutputChoice previous = std::exchange(choice, settingsDialog->acceptedChoice());
	saveSettings();
	// A changed track or device id needs a new engine; a changed name alone does not. The stop has
	// to come first, because startAudioOutput returns at once while an engine exists.
	if (isRunning() && (choice.deviceId != previous.deviceId || choice.mixTrack != previous.mixTrack)) {
		stopAudioOutput();
		startAudioOutput();
	}
}

void QuelvarWidget::saveSettings() const
{
	SettingsStore settings;
	choice.write(settings);
}

} // namespace quelvar
