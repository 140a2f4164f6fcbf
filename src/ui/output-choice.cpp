/*
 * Loads and saves the chosen track and device under three keys that both directions must share;
 * the track is read with 0 and 5, which is trackCount - 1, as its limits.
 */
#include "ui/output-choice.hpp"

namespace quelvar {

OutputChoice OutputChoice::read(const SettingsStore &settings)
{
	return {
		.mixTrack = settings.getInt("MixTrack", 0, trackCount - 1, 0),
		.deviceId = settings.getText("DeviceId", "default"),
		.deviceName = settings.getText("DeviceName", "默认设备"),
	};
}

void OutputChoice::write(SettingsStore &settings) const
{
	settings.setInt("MixTrack", mixTrack);
	settings.setText("DeviceId", deviceId);
	settings.setText("DeviceName", deviceName);
}

} // namespace quelvar
