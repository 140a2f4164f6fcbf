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

// Asked before a restore, which only adds: nothing that exists is changed.
inline constexpr const char *restoreQuestion = "恢复将新增备份中的配置文件和场景集合（与现有的同名时自动改名），"
					       "当前的配置文件和场景集合保持不变，不会被覆盖。\n\n是否继续？";

// What a restore made and what it left out, followed by the offer to restart OBS.
QString restoreSummaryAndOffer(const RestoreResult &result);

} // namespace quelvar
