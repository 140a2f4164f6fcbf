#pragma once

#include "ui/clean-preview.hpp"
#include "ui/output-choice.hpp"

#include <QObject>
#include <QPointer>

class QPushButton;
class QVBoxLayout;

namespace quelvar {

class QuelvarSettingsDialog;

// The object behind the module's row of buttons in OBS's controls dock. OBS's main window owns it.
class QuelvarWidget : public QObject {
	Q_OBJECT

public:
	explicit QuelvarWidget(QWidget *mainWindow);
	~QuelvarWidget() override;

	// Made when it is first needed, and not shown.
	QuelvarSettingsDialog *ensureSettingsDialog();

	// For when OBS exits: deletes the settings dialog and every window that was opened from it, while libobs and
	// the front end are still there for their destructors.
	void destroyWindows();

protected:
	bool eventFilter(QObject *watched, QEvent *event) override;

private:
	void addButtons(QVBoxLayout *dockLayout);
	void onSettingsButtonClicked();
	void onCleanPreviewButtonClicked();
	void onSettingsDialogFinished(int result);
	void saveSettings() const;

	QWidget *mainWindow;
	QPointer<QPushButton> toggleButton; // The buttons are null when the dock could not be used.
	QPointer<QPushButton> settingsButton;
	QPointer<QuelvarSettingsDialog> settingsDialog;
	OutputChoice choice;
	CleanPreview cleanPreview;
};

} // namespace quelvar
