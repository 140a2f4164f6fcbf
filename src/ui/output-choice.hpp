#pragma once

#include "common/settings-store.hpp"

#include <QString>

namespace quelvar {

// Which of OBS's mix tracks plays on which device.
struct OutputChoice {
	static constexpr int trackCount = 6;

	int mixTrack = 0;
	QString deviceId;
	QString deviceName;

	static OutputChoice read(const SettingsStore &settings);
	void write(SettingsStore &settings) const;
};

} // namespace quelvar
