#pragma once

#include "backup/backup-manager.hpp"

#include <QList>

namespace quelvar {

struct LocalBackup {
	QString folder; // Absolute.
	QString label;  // Its name, day and size.
};

// The most recently modified one first.
QList<LocalBackup> listLocalBackups(const QString &backupRoot);

// Of all the files below it, hidden ones too.
qint64 sizeOfFolder(const QString &folder);

QString formatBackupSize(qint64 bytes);

// What a restore did, if anything, followed by the offer to restart OBS.
QString restoreSummaryAndOffer(const RestoreResult &result);

} // namespace quelvar
