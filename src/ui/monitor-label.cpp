/*
 * Builds a short name from a monitor's name and position, and a longer text that adds the size in
 * pixels and the refresh rate.
 */
#include "ui/monitor-label.hpp"

namespace quelvar {

MonitorLabel labelMonitor(const Monitor &monitor, int position)
{
	const QString number = QString::number(position);
	const QString name = monitor.name.simplified();
	const QString shortName = QString("%1 (%2)").arg(name.isEmpty() ? "Display " + number : name, number);

	const auto pixels = [&monitor](int length) {
		// The cast drops the fraction: 1707 at a ratio of 1.5 is 2560.5 and shows as 2560.
		return QString::number(static_cast<int>(length * monitor.pixelRatio));
	};
	const QString rate = monitor.refreshRate > 0 ? QString::number(monitor.refreshRate, 'f', 0) : "?";
	return {shortName, QString("%1: %2x%3 @ %4Hz")
				   .arg(shortName, pixels(monitor.logicalSize.width()),
					pixels(monitor.logicalSize.height()), rate)};
}

} // namespace quelvar
