/*
 * Declares a dialog that shows the library's settings and gives back the edited ones.
 */
#pragma once

#include "assets/library-settings.hpp"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QSlider;

namespace quelvar {

class LibrarySettingsDialog : public QDialog {
public:
	LibrarySettingsDialog(const LibrarySettings &settings, QWidget *parent);

	// As the controls stand now.
	LibrarySettings settings() const;

private:
	QWidget *makeFolderGroup(const QString &folder);
	QWidget *makeMediaGroup(const MediaDefaults &media);
	QLayout *makeVolumeRow(int volume);
	QLayout *makeMonitoringRow(int monitoringType);
	void onBrowseClicked();

	// Null only until the make functions, which the constructor calls, have created the controls;
	// settings() relies on that.
	QLineEdit *folderEdit = nullptr;
	QCheckBox *loopingCheck = nullptr;
	QSlider *volumeSlider = nullptr;
	QCheckBox *stretchCheck = nullptr;
	QComboBox *monitoringCombo = nullptr;
};

} // namespace quelvar
