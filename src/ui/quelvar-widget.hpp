#pragma once

#include "ui/clean-preview.hpp"
#include "ui/output-choice.hpp"

#include <QObject>
#include <QPointer>

#include <memory>

class QPushButton;
class QVBoxLayout;

namespace quelvar {

class AudioOutputEngine;
class QuelvarSettingsDialog;

// The object behind the module's row of buttons in OBS's controls dock. OBS's main window owns it.
class QuelvarWidget : public QObject {
	Q_OBJECT

public:
	explicit QuelvarWidget(QWidget *mainWindow);
	// Deletes the settings dialog too, and with it every window that was opened from there.
	~QuelvarWidget() override;

	bool isRunning() const { return engine != nullptr; }
	// Without a chosen device, or one that can be opened, it tells the user instead.
	void startAudioOutput();
	void stopAudioOutput();
	// The start at OBS's loading of an output that ran when OBS last closed. When its device cannot be opened
	// now, the output is still wanted at the next loading, unless the user starts or stops it meanwhile.
	void resumeAudioOutput();
	bool isWanted() const { return isRunning() || resumeIsPending; }

	// Made when it is first needed, and not shown.
	QuelvarSettingsDialog *ensureSettingsDialog();

protected:
	bool eventFilter(QObject *watched, QEvent *event) override;

private:
	void addButtons(QVBoxLayout *dockLayout);
	void updateToggleButton();
	void onToggleButtonClicked();
	void onSettingsButtonClicked();
	void onCleanPreviewButtonClicked();
	void onSettingsDialogFinished(int result);
	void saveSettings() const;

	QWidget *mainWindow;
	QPointer<QPushButton> toggleButton; // The buttons are null when the dock could not be used.
	QPointer<QPushButton> settingsButton;
	QPointer<QuelvarSettingsDialog> settingsDialog;
	OutputChoice choice;
	std::unique_ptr<AudioOutputEngine> engine; // Present while the output runs.
	bool resumeIsPending = false;
	CleanPreview cleanPreview;
};

} // namespace quelvar
