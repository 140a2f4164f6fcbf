#include "lyrics/window-grabber.hpp"

#include "common/log.hpp"
#include "lyrics/alpha.hpp"
#include "lyrics/rules.hpp"
#include "lyrics/window-search.hpp"

namespace quelvar {
namespace {

// A program that cannot be queried gets the benefit of the doubt.
bool mayBelongTo(platform::WindowId window, const QString &executable)
{
	const QString owner = getWindowExeName(window);
	return owner.isEmpty() || owner.compare(executable, Qt::CaseInsensitive) == 0;
}

platform::WindowId findCaptureWindow(const WindowSetting &wanted)
{
	if (wanted == WindowSetting{})
		return 0;
	QList<SodaCandidate> candidates;
	for (const LyricWindowInfo &window : findWindows({.className = wanted.className})) {
		if ((wanted.title.isEmpty() || window.title == wanted.title) &&
		    (wanted.executable.isEmpty() || mayBelongTo(window.hwnd, wanted.executable))) {
			if (!wanted.title.isEmpty())
				return window.hwnd;
			candidates.append(sodaCandidate(window));
		}
	}

	// Only 汽水音乐 is captured here, and its main window has the class and the program of its lyrics. Without
	// a title to tell them apart, no window is taken that its rule would not choose.
	const SodaCandidate *lyrics = chooseSodaWindow(candidates);
	return lyrics ? lyrics->window.hwnd : 0;
}

} // namespace

void WindowGrabber::grab(LyricFrame &frame)
{
	if (!hwnd || !platform::isWindowVisible(hwnd))
		hwnd = findCaptureWindow(settings.window);

	if (!hwnd) {
		bitmap.reset();
		frame.outcome = LyricFrame::Outcome::NoWindow;
	} else if (!capture()) {
		frame.outcome = LyricFrame::Outcome::NoPicture;
	} else {
		frame.outcome = LyricFrame::Outcome::Captured;
		frame.size = bitmap->size();
		frame.pixels.resize(bitmap->pixels().size());
		copyWithAlphaFromColour(bitmap->pixels(), frame.pixels.data());
	}
}

bool WindowGrabber::capture()
{
	const platform::WindowSize size = platform::windowSize(hwnd, settings.area);
	if (size.isEmpty())
		return false;

	if (!bitmap || bitmap->size() != size)
		bitmap = platform::WindowBitmap::create(size);
	if (!bitmap) {
		lyricCaptureLog.error("创建 DIB 失败 (%ux%u)", size.width, size.height);
		return false;
	}

	if (!bitmap->print(hwnd, settings.area))
		return false;
	if (settings.showCursor)
		bitmap->drawCursor(hwnd, settings.area);
	return true;
}

} // namespace quelvar
