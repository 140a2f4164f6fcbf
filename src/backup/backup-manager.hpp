#pragma once

#include "backup/progress.hpp"

#include <QStringList>

namespace quelvar {

struct RestoreResult {
	bool success = false;
	QString error = {};
	int fontsInstalled = 0;
	int pathsFixed = 0;
	QStringList skippedLinks = {};  // Entries of the backup that point elsewhere, and so were not restored.
	QStringList addedProfiles = {}; // Under the names that they were given beside the existing ones.
	QStringList addedCollections = {};
	QStringList damagedCollections = {}; // Not restored, since OBS could not read them either.
};

// Each without duplicates, in the order of discovery.
struct SceneResourceScan {
	QStringList mediaFiles;
	QStringList fontFiles;
};

// Backs up and restores OBS's profiles and scene collections. It has no state and touches only files and fonts, so
// any thread may use it. A run that is asked to stop ends early and leaves no half file.
class BackupManager {
public:
	// Makes a new dated folder in the backup root. One of the two names may be empty.
	// False when anything could not be copied or written; the log names each file.
	static bool createBackup(const QString &profile, const QString &sceneCollection, const QString &backupRoot,
				 OperationProgressCallback callback);

	// Adds the backup's profiles and scene collections beside those that exist, and installs its fonts.
	// The restored scenes use the media inside the backup folder.
	static RestoreResult restoreBackup(const QString &backupDir, OperationProgressCallback callback);

	// The existing media files and the installed font files that a scene collection uses.
	static SceneResourceScan scanSceneResources(const QString &configDir, const QString &sceneCollection);

	// Returns how many of the files were loaded into the system.
	static int installFonts(const QStringList &fontFiles);
};

} // namespace quelvar
