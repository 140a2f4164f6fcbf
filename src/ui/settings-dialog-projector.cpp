/*
 * Fills the monitor box from Qt's screens and opens OBS's full-screen preview on the chosen one. A
 * screen that comes or goes rebuilds the list, and the selection is carried over by the monitor's
 * short name. The box shows a shorter text than its items, so showMonitorShortName must follow
 * each change of index.
 */
#include "common/frontend.hpp"
#include "common/log.hpp"
#include "ui/monitor-label.hpp"
#include "ui/settings-dialog.hpp"
#include "ui/tip.hpp"

#include <QComboBox>
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>

#include <algorithm>

namespace quelvar {

// In the order of Qt's screens, so that an item's index is OBS's number for that monitor.
void QuelvarSettingsDialog::refreshMonitorList()
{
	const QVariant selected = monitorCombo->currentData();
	monitorCombo->clear();
	for (const QScreen *screen : QGuiApplication::screens()) {
		const Monitor monitor = {screen->name(), screen->size(), screen->devicePixelRatio(),
					 screen->refreshRate()};
		const MonitorLabel label = labelMonitor(monitor, monitorCombo->count() + 1);
		monitorCombo->addItem(label.text, label.shortName);
	}

	// A monitor that is gone gives -1, which max turns into 0, the first screen. With no screens
	// at all the index stays at -1 and the button is disabled.
	monitorCombo->setCurrentIndex(std::max(monitorCombo->findData(selected), 0));
	// The first addItem has already made index 0 current, so the line above may emit no signal.
	showMonitorShortName(monitorCombo->currentIndex());
	projectButton->setEnabled(monitorCombo->count() > 0);
}

void QuelvarSettingsDialog::onScreenAddedOrRemoved()
{
	refreshMonitorList();
}

void QuelvarSettingsDialog::showMonitorShortName(int index)
{
	// Index -1 has no data, which leaves the text empty.
	monitorCombo->setEditText(monitorCombo->itemData(index).toString());
}

void QuelvarSettingsDialog::onFullscreenProjectClicked()
{
	const int index = monitorCombo->currentIndex();
	if (index < 0)
		return showProjTip("没有可用的显示器", failureColor);
	if (!frontend().open_projector)
		return showProjTip("投影失败：当前 OBS 不支持此功能", failureColor);

	const QString shortName = monitorCombo->currentData().toString();
	frontend().open_projector("Preview", index, nullptr, nullptr);
	shellLog.info("已触发全屏投影到显示器 %d (%s)", index + 1, qUtf8Printable(shortName));
	showProjTip(QString("已投影至 %1").arg(shortName), successColor);
}

void QuelvarSettingsDialog::showProjTip(const QString &text, const QString &color)
{
	showTip(projTipLabel, text, color);
}

} // namespace quelvar
