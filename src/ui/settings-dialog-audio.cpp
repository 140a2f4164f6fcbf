#include "ui/settings-dialog.hpp"

#include <obs.h>

#include <QComboBox>
#include <QLabel>
#include <QPushButton>

namespace quelvar {
namespace {

// Marks the item of a saved device that is not there now.
constexpr int absentRole = Qt::UserRole + 1;

struct Device {
	QString name;
	QString id;
};

// On Linux OBS calls this on its sound server's thread, where no widget may be touched.
bool addMonitoringDeviceProc(void *devices, const char *name, const char *id)
{
	static_cast<QList<Device> *>(devices)->append({QString::fromUtf8(name), QString::fromUtf8(id)});
	return true;
}

bool selectIfListed(QComboBox *combo, int index)
{
	if (index >= 0)
		combo->setCurrentIndex(index);
	return index >= 0;
}

} // namespace

void QuelvarSettingsDialog::preselect(const OutputChoice &choice)
{
	selectIfListed(trackCombo, trackCombo->findData(choice.mixTrack));
	selectIfListed(deviceCombo, deviceCombo->findData(choice.deviceId));
}

void QuelvarSettingsDialog::refreshDeviceList()
{
	// The list is also refreshed while the user looks at it, and must not undo their choice.
	const QVariant selected = deviceCombo->currentData();
	deviceCombo->clear();
	QList<Device> devices;
	obs_enum_audio_monitoring_devices(addMonitoringDeviceProc, &devices);
	for (const auto &[name, id] : devices)
		deviceCombo->addItem(name, id);
	addAbsentDevice();
	selectIfListed(deviceCombo, deviceCombo->findData(selected));

	const bool hasCable = hasCableDevice();
	cableHintLabel->setText(
		hasCable ? "" : "未检测到 VB-Cable 虚拟音频设备。\n建议安装 VB-Audio Virtual Cable 以获得最佳体验。");
	downloadDriverButton->setVisible(!hasCable);
}

// A device that was unplugged stays the user's choice until they make another, so that it plays again when it
// is back. "default" is always there, even when OBS does not list it.
void QuelvarSettingsDialog::addAbsentDevice()
{
	const auto &[track, id, name] = savedOutput;
	if (id.isEmpty() || id == "default" || deviceCombo->findData(id) >= 0)
		return;
	const QString shown = deviceCombo->fontMetrics().elidedText(name.isEmpty() ? id : name, Qt::ElideMiddle, 240);
	deviceCombo->addItem(QString("（未连接）%1").arg(shown), id);
	deviceCombo->setItemData(deviceCombo->count() - 1, true, absentRole);
}

OutputChoice QuelvarSettingsDialog::chosenOutput() const
{
	const int track = trackCombo->currentData().toInt();
	const int device = deviceCombo->currentIndex();
	if (device < 0 || deviceCombo->itemData(device, absentRole).toBool())
		return {track, savedOutput.deviceId, savedOutput.deviceName};
	return {track, deviceCombo->currentData().toString(), deviceCombo->currentText()};
}

bool QuelvarSettingsDialog::hasCableDevice() const
{
	for (int index = 0; index < deviceCombo->count(); ++index) {
		if (!deviceCombo->itemData(index, absentRole).toBool() &&
		    deviceCombo->itemText(index).contains("CABLE", Qt::CaseInsensitive))
			return true;
	}
	return false;
}

void QuelvarSettingsDialog::selectSavedDevice(const QString &deviceId)
{
	// The cable's playback side is its input; its output is where the sound comes back to be recorded.
	if (!selectIfListed(deviceCombo, deviceCombo->findData(deviceId)) &&
	    !selectIfListed(deviceCombo, deviceCombo->findText("CABLE Input", Qt::MatchContains)) &&
	    !selectIfListed(deviceCombo, deviceCombo->findText("CABLE", Qt::MatchContains)))
		selectIfListed(deviceCombo, deviceCombo->count() > 0 ? 0 : -1);
}

} // namespace quelvar
