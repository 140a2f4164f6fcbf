#pragma once

#include "backup/backup-manager.hpp"

// A configuration package is a ZIP of a backup folder. One-click debug and cloud restore both install one.
namespace quelvar {

using StatusCallback = std::function<void(const QString &text)>;

struct PackageResult {
	QString name;           // Of the package's folder in the work folder.
	RestoreResult restored; // Its error is the whole message for the user, whichever step failed.
};

// Downloads the package, makes it a new backup folder in the work folder, and restores that. The folder stays once
// the restore has begun, because restored scenes use its media; after an earlier failure, or stop, nothing is left.
// Either callback may be empty.
PackageResult restoreConfigPackage(const QString &downloadUrl, const QString &fileName, const QString &workDir,
				   const OperationProgressCallback &progress, const StatusCallback &status);

// The backup folder in an unpacked package or, when there is none, the best guess.
QString findConfigDirectory(const QString &dir);

} // namespace quelvar
