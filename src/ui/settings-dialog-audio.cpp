#include "ui/settings-dialog.hpp"

#include <obs.h>

#include <QComboBox>
#include <QLabel>
#include <QPushButton>

namespace quelvar {
namespace {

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
	selectIfListed(deviceCombo, deviceCombo->findData(selected));

	const bool hasCable = hasCableDevice();
	cableHintLabel->setText(
		hasCable ? "" : "未检测到 VB-Cable 虚拟音频设备。\n建议安装 VB-Audio Virtual Cable 以获得最佳体验。");
	downloadDriverButton->setVisible(!hasCable);
}

bool QuelvarSettingsDialog::hasCableDevice() const
{
	return deviceCombo->findText("CABLE", Qt::MatchContains) >= 0;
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
