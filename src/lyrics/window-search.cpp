#include "lyrics/window-search.hpp"

namespace quelvar {
namespace {

bool passes(const LyricWindowInfo &window, const WindowSearchFilter &filter)
{
	if (!filter.className.isEmpty() && window.className != filter.className)
		return false;
	if (!filter.title.isEmpty() && !window.title.contains(filter.title, Qt::CaseInsensitive))
		return false;
	// Last, because it opens the process.
	return filter.processName.isEmpty() ||
	       getWindowExeName(window.hwnd).section('.', 0, 0).compare(filter.processName, Qt::CaseInsensitive) == 0;
}

} // namespace

QList<LyricWindowInfo> findWindows(const WindowSearchFilter &filter)
{
	QList<LyricWindowInfo> matches;
	for (const auto &[id, className, title] : platform::visibleWindows()) {
		const LyricWindowInfo window = {id, QString::fromStdString(className), QString::fromStdString(title)};
		if (passes(window, filter))
			matches.append(window);
	}
	return matches;
}

QList<LyricWindowInfo> findWindowsByClassTitleAndProcess(const QString &className, const QString &title,
							 const QString &process)
{
	return findWindows({className, title, process});
}

QList<LyricWindowInfo> findWindowsByClassAndProcess(const QString &className, const QString &process)
{
	return findWindows({.className = className, .processName = process});
}

QList<LyricWindowInfo> findWindowsByTitleAndProcess(const QString &title, const QString &process)
{
	return findWindows({.title = title, .processName = process});
}

QString getWindowExeName(platform::WindowId window)
{
	return QString::fromStdString(platform::windowExecutable(window));
}

} // namespace quelvar
