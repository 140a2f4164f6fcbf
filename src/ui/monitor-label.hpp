#pragma once

#include <QSize>
#include <QString>

namespace quelvar {

struct Monitor {
	QString name;
	QSize logicalSize;
	double pixelRatio = 1;
	double refreshRate = 0;
};

struct MonitorLabel {
	QString shortName; // What the settings store.
	QString text;
};

// The position counts from 1.
MonitorLabel labelMonitor(const Monitor &monitor, int position);

} // namespace quelvar
