#pragma once

#include <QList>
#include <QString>

namespace quelvar {

struct DebugConfigEntry {
	QString name;
	QString downloadUrl;
	QString sizeFormatted;
	QString uploadTime;
};

struct DebugConfigList {
	QList<DebugConfigEntry> entries;
	QString error; // For the user. Empty when all went well.
};

// Asks the service for the configuration packages that the password unlocks. Blocks, up to windowsWaitLimit.
DebugConfigList fetchDebugConfigs(const QString &password);

} // namespace quelvar
