#pragma once

#include "support/test-files.hpp"

#include <QDate>
#include <QDir>

namespace quelvar::test {

// A new and empty configuration directory for OBS, and a user's fonts folder, for the rest of the process.
struct ObsHome {
	ObsHome()
	{
		qputenv("XDG_CONFIG_HOME", folder.path().toUtf8());
		qputenv("XDG_DATA_HOME", folder.path().toUtf8());
		QDir().mkpath(config);
	}

	TestFolder folder;
	const QString config = folder / "obs-studio";
	const QString profiles = config + "/basic/profiles";
	const QString scenes = config + "/basic/scenes";
	const QString fonts = folder / "fonts";
};

// The name that a backup or a restore makes of the base today.
inline QString dated(const QString &base, int counter = 0)
{
	return base + QDate::currentDate().toString("-yyyyMMdd-") + QString::number(counter);
}

} // namespace quelvar::test
