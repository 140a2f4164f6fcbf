#pragma once

#include "backup/cloud-client.hpp"

#include <optional>

class QWidget;

namespace quelvar {

// Has the service delete the backup with this id.
using CloudBackupRemover = std::function<CloudReply(const QString &id)>;

// Lets the user delete cloud backups and pick one. Modal; gives nothing when the user cancels or the parent dies.
std::optional<CloudBackup> cloudBackupChooser(QWidget *parent, const QList<CloudBackup> &backups,
					      const CloudBackupRemover &remove);

} // namespace quelvar
