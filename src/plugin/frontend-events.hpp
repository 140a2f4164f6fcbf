#pragma once

class QWidget;

namespace quelvar {

// Adds the dock controls to OBS's main window, and from then on follows OBS's start and exit.
void attachToFrontend(QWidget *mainWindow);

} // namespace quelvar
