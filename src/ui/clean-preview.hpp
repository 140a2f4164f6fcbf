#pragma once

#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace quelvar {

// Opens OBS's windowed preview projector as large as its screen allows. The front end does not say which window
// it opened, so that is looked for afterwards.
class CleanPreview {
public:
	CleanPreview();

	void open();

private:
	void searchPreviewWindow();
	QWidget *findNewProjector() const;

	QTimer searchTimer;
	int searchTicks = 0;
	QList<QPointer<QWidget>> knownProjectors;
};

} // namespace quelvar
