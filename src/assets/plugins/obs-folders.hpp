#pragma once

#include <QString>

namespace quelvar {

// Two levels above the folder of the running program.
QString obsRootDir();

// The places in an OBS installation that plug-ins concern.
struct ObsFolders {
	QString root = obsRootDir();

	QString plugins() const { return root + "/obs-plugins/64bit"; }
	QString pluginFile(const QString &name) const { return plugins() + '/' + name; }
	QString data() const { return root + "/data"; }
	QString pluginData(const QString &pluginId) const { return data() + "/obs-plugins/" + pluginId; }
	QString executable() const;
};

// The name with this system's suffix for modules.
QString moduleFileName(const QString &baseName);

} // namespace quelvar
