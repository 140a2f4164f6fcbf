#pragma once

#include "audio/driver-package.hpp"
#include "backup/backup-manager.hpp"
#include "backup/cloud-client.hpp"
#include "common/workers.hpp"
#include "ui/output-choice.hpp"

#include <QDialog>

#include <optional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;
class QTabWidget;

namespace quelvar {

class DesktopLyricManagerQV;

// The module's settings window, and the way to all its other features. It is modeless, and is deleted when OBS
// exits, which may happen inside any nested event loop. Each topic's members are in a source file of their own.
class QuelvarSettingsDialog : public QDialog {
	Q_OBJECT

public:
	explicit QuelvarSettingsDialog(QWidget *parent, InstallerHost installerHost = {});
	~QuelvarSettingsDialog() override;

	// Shows the track, and the device if it is listed.
	void preselect(const OutputChoice &choice);
	// What was chosen when the dialog was last accepted.
	const OutputChoice &acceptedChoice() const { return acceptedOutput; }

	// Ticks the lyrics switch, if the saved setting still asks for it.
	void resumeLyricDetection();

protected:
	void showEvent(QShowEvent *event) override;

private:
	// settings-dialog.cpp
	void connectControls();
	void loadSettings();
	void onAccepted();
	void onRejected();
	void onAssetLibraryClicked();

	// settings-dialog-layout.cpp
	void setupUi();
	QWidget *makeAudioTab();
	QWidget *makeTrackGroup();
	QWidget *makeDeviceGroup();
	QWidget *makeStartOptionsGroup();
	QWidget *makeExtrasGroup();
	QWidget *makeMoreTab();
	QWidget *makeBackupGroup();

	// settings-dialog-audio.cpp
	void refreshDeviceList();
	void addAbsentDevice();
	OutputChoice chosenOutput() const;
	bool hasCableDevice() const;
	void selectSavedDevice(const QString &deviceId);

	// settings-dialog-backup.cpp
	static QString defaultBackupDir();
	QString backupDirInUse() const;
	void refreshProfileAndSceneLists();
	void refreshBackupList();
	void setBusy(bool isBusy);
	// After true, or after empty text, a box was shown and the dialog may be gone.
	bool warnIfBusy();
	QString selectedBackupOrTell(const QString &whenNoneIsSelected);
	void showOperationProgress(int percent, const QString &text);
	OperationProgressCallback progressRelay();
	void onBrowseBackupDir();
	void onDeleteBackupClicked();
	void onBackupClicked();
	void onBackupFinished(bool ok);
	void onRestoreClicked();
	void onRestoreFinished(const RestoreResult &result);

	// settings-dialog-cloud.cpp. After false, or after nothing, the dialog may be gone.
	bool obtainAccountCode();
	void onUploadBackupClicked();
	void onUploadFinished(bool ok, const QString &text);
	void onCloudRestoreClicked();
	std::optional<CloudBackup> chooseCloudBackup();

	// settings-dialog-debug.cpp
	void onDebugClicked();
	void runDebug();
	void onDebugFinished();
	// The chosen name, when there is one, is shown with what the restore made.
	bool restorePackage(const QString &url, const QString &name, const QString &chosenName);
	// Lets events run, so that the text is painted. False when one of them has deleted the dialog.
	bool showStatusNow(const QString &text);

	// settings-dialog-driver.cpp
	void onDownloadDriverClicked();
	void showDriverDownloadProgress(qint64 received, qint64 total);
	void onDriverDownloaded(const DriverOutcome &download, const DriverPaths &paths);
	void installDriverPackage(const DriverOutcome &checked);
	void pollDriverInstalled(int pollsLeft);
	void failDriverInstall(const DriverOutcome &failure);
	void resetDriverButton(const QString &text);

	// settings-dialog-lyrics.cpp
	void onDesktopLyricToggled(bool checked);
	void onLyricDetectionStatusChanged();
	void onAddDesktopLyricClicked();
	void showLyricStatus(const QString &text, const QString &color);
	void allowAddingLyrics(bool allowed);
	void showLyricTip(const QString &text, const QString &color);

	// settings-dialog-projector.cpp
	void refreshMonitorList();
	void onScreenAddedOrRemoved();
	void showMonitorShortName(int index);
	void onFullscreenProjectClicked();
	void showProjTip(const QString &text, const QString &color);

	QTabWidget *tabWidget = nullptr;
	QPushButton *okButton = nullptr;
	QPushButton *cancelButton = nullptr;

	QComboBox *trackCombo = nullptr;
	QComboBox *deviceCombo = nullptr; // Each item's data is the device's id.
	QPushButton *downloadDriverButton = nullptr;
	QLabel *cableHintLabel = nullptr;
	QCheckBox *rememberStateCheck = nullptr;
	QCheckBox *autoCompanionCheck = nullptr;
	QCheckBox *autoVirtualCamCheck = nullptr;
	OutputChoice savedOutput; // Its device as it is saved, which may not be listed.
	OutputChoice acceptedOutput;
	InstallerHost installerHost;

	QCheckBox *lyricCheck = nullptr;
	QLabel *lyricStatusLabel = nullptr;
	QPushButton *addLyricButton = nullptr;
	QLabel *lyricTipLabel = nullptr;
	DesktopLyricManagerQV *lyricManager = nullptr;

	QComboBox *monitorCombo = nullptr; // Each item's data is the monitor's short name.
	QPushButton *projectButton = nullptr;
	QLabel *projTipLabel = nullptr;

	QComboBox *profileCombo = nullptr;
	QComboBox *sceneCombo = nullptr;
	QLineEdit *backupDirEdit = nullptr;
	QPushButton *browseBackupDirButton = nullptr;
	QListWidget *backupList = nullptr; // Each item's data is the backup's folder.
	QPushButton *deleteBackupButton = nullptr;
	QPushButton *backupButton = nullptr;
	QPushButton *restoreButton = nullptr;
	QPushButton *debugButton = nullptr;
	QPushButton *uploadButton = nullptr;
	QPushButton *cloudRestoreButton = nullptr;
	QPushButton *assetLibraryButton = nullptr;
	QProgressBar *progressBar = nullptr;
	QLabel *statusLabel = nullptr;
	QString accountCode; // Of the cloud service. A secret: never log, show or store it.
	bool busy = false;   // The backup tab runs one operation at a time.

	Workers workers{std::chrono::seconds(2)};
};

} // namespace quelvar
