/*
 * Runs the settings window's life: builds it, loads the saved settings when it opens and writes
 * them when the user confirms. The settings store is the link between openings, since loadSettings
 * copies it into the controls and onAccepted copies them back. The lyric switch differs, because
 * its handler stores each change at once. Construction has a fixed order, as each step uses what
 * the earlier ones made.
 */
#include "ui/settings-dialog.hpp"

#include "assets/asset-library-dialog.hpp"
#include "lyrics/desktop-lyric-manager.hpp"

#include <QCheckBox>
#include <QComboBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>

#include <algorithm>

namespace quelvar {

QuelvarSettingsDialog::QuelvarSettingsDialog(QWidget *parent, InstallerHost installerHost)
	: QDialog(parent), installerHost(std::move(installerHost))
{
	setWindowTitle("插件设置");
	setWindowFlags(Qt::Window | Qt::WindowCloseButtonHint);
	setMinimumSize(450, 400);

	setupUi();
	lyricManager = new DesktopLyricManagerQV(this);
	// Comes before loadSettings, so that ticking lyricCheck from the saved value already starts
	// the detection.
	connectControls();
	// Fills the box in which loadSettings then looks up the saved monitor.
	refreshMonitorList();
	loadSettings();
}

// The body of the destructor runs before any member or child widget is destroyed, so the manager
// and the controls still exist while detection and the workers are ended.
QuelvarSettingsDialog::~QuelvarSettingsDialog()
{
	lyricManager->stopDetection();
	workers.finish();
}

void QuelvarSettingsDialog::showEvent(QShowEvent *event)
{
	// What was changed and then cancelled is shown as it is saved. A window that the system shows again, after
	// it was minimised, keeps what the user is changing.
	if (!event->spontaneous())
		loadSettings();
	// Left to itself Qt gives a window two thirds of the screen at most, and squeezes the rows into that.
	resize(size().expandedTo(sizeHint().boundedTo(screen()->availableSize() * 0.9)));
	QDialog::showEvent(event);
	// Unlike the settings, these two are refreshed after minimising as well.
	refreshProfileAndSceneLists();
	refreshBackupList();
}

void QuelvarSettingsDialog::connectControls()
{
	using Self = QuelvarSettingsDialog;

	connect(okButton, &QPushButton::clicked, this, &Self::onAccepted);
	connect(cancelButton, &QPushButton::clicked, this, &Self::onRejected);
	connect(assetLibraryButton, &QPushButton::clicked, this, &Self::onAssetLibraryClicked);
	connect(downloadDriverButton, &QPushButton::clicked, this, &Self::onDownloadDriverClicked);

	connect(lyricCheck, &QCheckBox::toggled, this, &Self::onDesktopLyricToggled);
	connect(addLyricButton, &QPushButton::clicked, this, &Self::onAddDesktopLyricClicked);
	connect(lyricManager, &DesktopLyricManagerQV::detectionStatusChanged, this,
		&Self::onLyricDetectionStatusChanged);

	connect(monitorCombo, &QComboBox::currentIndexChanged, this, &Self::showMonitorShortName);
	// The application object outlives the dialog. As the dialog is the receiver, Qt removes these
	// connections when it is deleted.
	connect(qGuiApp, &QGuiApplication::screenAdded, this, &Self::onScreenAddedOrRemoved);
	connect(qGuiApp, &QGuiApplication::screenRemoved, this, &Self::onScreenAddedOrRemoved);
	connect(projectButton, &QPushButton::clicked, this, &Self::onFullscreenProjectClicked);

	connect(browseBackupDirButton, &QPushButton::clicked, this, &Self::onBrowseBackupDir);
	connect(deleteBackupButton, &QPushButton::clicked, this, &Self::onDeleteBackupClicked);
	connect(backupButton, &QPushButton::clicked, this, &Self::onBackupClicked);
	connect(restoreButton, &QPushButton::clicked, this, &Self::onRestoreClicked);
	connect(debugButton, &QPushButton::clicked, this, &Self::onDebugClicked);
	connect(uploadButton, &QPushButton::clicked, this, &Self::onUploadBackupClicked);
	connect(cloudRestoreButton, &QPushButton::clicked, this, &Self::onCloudRestoreClicked);
}

void QuelvarSettingsDialog::loadSettings()
{
	const SettingsStore settings;
	// Only the device is kept here. The saved track goes straight into trackCombo below.
	savedOutput = {0, settings.getText("DeviceId"), settings.getText("DeviceName")};
	// Devices come and go while OBS runs.
	refreshDeviceList();
	// Without a usable store the controls keep what they show, though the device list is fresh by
	// now.
	if (!settings)
		return;

	trackCombo->setCurrentIndex(OutputChoice::read(settings).mixTrack);
	selectSavedDevice(savedOutput.deviceId);
	rememberStateCheck->setChecked(settings.getBool("RememberState"));
	autoCompanionCheck->setChecked(settings.getBool("AutoCompanion"));
	autoVirtualCamCheck->setChecked(settings.getBool("AutoVirtualCam"));
	lyricCheck->setChecked(settings.getBool("DesktopLyricEnabled"));

	// A saved monitor that is not connected gives -1, and the first one is selected instead.
	monitorCombo->setCurrentIndex(std::max(monitorCombo->findData(settings.getText("ProjMonitorShortName")), 0));
	showMonitorShortName(monitorCombo->currentIndex()); // Setting the same index again shows the item's text.
	const QString backupDir = settings.getText("BackupDir");
	backupDirEdit->setText(backupDir.isEmpty() ? defaultBackupDir() : backupDir);
}

void QuelvarSettingsDialog::onAccepted()
{
	// Taken before accept(), whose signal may lead a listener to read acceptedChoice().
	acceptedOutput = chosenOutput();
	{
		// The inner block destroys the store before accept() notifies anyone.
		SettingsStore settings;
		acceptedOutput.write(settings);
		settings.setBool("RememberState", rememberStateCheck->isChecked());
		settings.setBool("AutoCompanion", autoCompanionCheck->isChecked());
		settings.setBool("AutoVirtualCam", autoVirtualCamCheck->isChecked());
		settings.setBool("DesktopLyricEnabled", lyricCheck->isChecked());
		// With no monitor listed the saved name is left alone, so that it can match again when the
		// screen returns.
		if (monitorCombo->currentIndex() >= 0)
			settings.setText("ProjMonitorShortName", monitorCombo->currentData().toString());
		if (const QString backupDir = backupDirEdit->text().trimmed(); !backupDir.isEmpty())
			settings.setText("BackupDir", backupDir);
	}
	accept();
}

void QuelvarSettingsDialog::onRejected()
{
	// Nothing is put back here, because showEvent loads the saved settings at the next opening.
	reject();
}

void QuelvarSettingsDialog::onAssetLibraryClicked()
{
	// Finds the library window that is already open, so a second click raises it instead of making
	// another. Closing that window deletes it, after which a new one is made.
	auto *library = findChild<AssetLibraryDialog *>();
	if (!library) {
		library = new AssetLibraryDialog(this);
		library->setAttribute(Qt::WA_DeleteOnClose);
	}
	library->show();
	library->raise();
	library->activateWindow();
	// The settings window is only hidden by this and lives on as the library's parent.
	close();
}

} // namespace quelvar
