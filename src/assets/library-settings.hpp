#pragma once

#include <QString>

namespace quelvar {

// What an imported video starts with.
struct MediaDefaults {
	bool looping = false;
	int volume = 40; // Percent.
	bool stretchToScreen = true;
	int monitoringType = 0; // An obs_monitoring_type.
};

struct LibrarySettings {
	MediaDefaults media;
	QString downloadBaseDir; // Empty for the default folder.

	QString downloadRoot() const;
};

// On the first run it stores the defaults.
LibrarySettings loadLibrarySettings();
void saveMediaSourceSettings(const LibrarySettings &settings);

// For downloads that are made without the library. It stores nothing.
QString savedDownloadRoot();

} // namespace quelvar
