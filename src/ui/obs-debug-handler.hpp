#pragma once

#include "backup/config-package.hpp"

#include <QPointer>
#include <QWidget>

namespace quelvar {

// Installs a configuration package on the GUI thread, and tells the user how it went.
class OBSDebugHandler {
public:
	explicit OBSDebugHandler(QWidget *parent) : parent(parent) {}

	// True when the configuration was restored. The callbacks may let events run. If the parent dies in one, as
	// it does when OBS closes, the work stops without a word. A chosen name that is not empty is named in the box
	// that says what was made.
	bool downloadAndRestore(const QString &downloadUrl, const QString &fileName, const QString &workDir,
				const OperationProgressCallback &progress, const StatusCallback &status,
				const QString &chosenName) const;

private:
	void offerRestart(const PackageResult &package, const QString &chosenName) const;

	QPointer<QWidget> parent;
};

} // namespace quelvar
