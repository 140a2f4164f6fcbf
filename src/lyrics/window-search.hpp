#pragma once

#include "platform/desktop-windows.hpp"

#include <QList>
#include <QString>

namespace quelvar {

struct LyricWindowInfo {
	platform::WindowId hwnd = 0;
	QString className;
	QString title;
};

// What is left empty is not tested.
struct WindowSearchFilter {
	QString className = {};   // Equal, in the same case.
	QString title = {};       // Contained, in any case.
	QString processName = {}; // Equal to the program's file name up to its first dot, in any case.
};

// The visible windows that pass the filter, from the front to the back.
QList<LyricWindowInfo> findWindows(const WindowSearchFilter &filter);
QList<LyricWindowInfo> findWindowsByClassTitleAndProcess(const QString &className, const QString &title,
							 const QString &process);
QList<LyricWindowInfo> findWindowsByClassAndProcess(const QString &className, const QString &process);
QList<LyricWindowInfo> findWindowsByTitleAndProcess(const QString &title, const QString &process);

// The file name of the window's program. Empty when it cannot be read.
QString getWindowExeName(platform::WindowId window);

} // namespace quelvar
