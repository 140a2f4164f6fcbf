/*
 * Asks OBS for a preview projector, then polls the application's top-level windows until a new
 * projector turns up, and enlarges it. open() notes the projectors that exist beforehand, and only
 * others count as new. The search ends with the first find or when its ticks run out.
 */
#include "ui/clean-preview.hpp"

#include "common/frontend.hpp"

#include <QApplication>
#include <QScreen>

#include <algorithm>
#include <chrono>

namespace quelvar {
namespace {

using namespace std::chrono_literals;

constexpr auto searchInterval = 200ms;
// At 200 ms a tick, the search gives up after about 3 seconds.
constexpr int mostSearchTicks = 15;
constexpr double shareOfScreenHeight = 0.95;

QWidgetList projectorWindows()
{
	QWidgetList windows = QApplication::topLevelWidgets();
	windows.removeIf([](const QWidget *window) {
		return !window->inherits("OBSProjector") && !window->property("isOBSProjectorWindow").toBool();
	});
	return windows;
}

// The title depends on OBS's language, so English, Chinese and the current locale's wording all
// count.
bool hasPreviewTitle(const QWidget *window)
{
	const char *key = "PreviewWindow";
	const QString localized = frontend().get_locale_string ? frontend().get_locale_string(key) : key;
	const QString title = window->windowTitle();
	return title.contains("Preview", Qt::CaseInsensitive) || title.contains("预览") || title.contains(localized);
}

// An available height of 1000 gives a window 950 high, 25 below the top of the area.
void enlarge(const QPointer<QWidget> &window)
{
	obs_video_info canvas{};
	obs_get_video_info(&canvas);

	if (const QScreen *screen = window->screen()) {
		const QRect area = screen->availableGeometry();
		const int height = static_cast<int>(area.height() * shareOfScreenHeight);
		window->setGeometry(area.left(), area.top() + (area.height() - height) / 2, area.width(), height);
		window->show();
		// Lets the new geometry take effect before the window is fitted to its content. Events may
		// also close the window, hence the QPointer and the second check.
		QCoreApplication::processEvents();
	}
	// OBS trims the window to the canvas's shape.
	if (window && !QMetaObject::invokeMethod(window, "ResizeToContent"))
		window->resize(static_cast<int>(canvas.base_width), static_cast<int>(canvas.base_height));
}

} // namespace

CleanPreview::CleanPreview()
{
	searchTimer.callOnTimeout([this] { searchPreviewWindow(); });
}

void CleanPreview::open()
{
	// Must come before the request, or the new projector would pass for a known one.
	const QWidgetList existing = projectorWindows();
	knownProjectors = {existing.begin(), existing.end()};
	if (frontend().open_projector)
		frontend().open_projector("Preview", -1, nullptr, nullptr);
	searchTicks = 0;
	searchTimer.start(searchInterval);
}

void CleanPreview::searchPreviewWindow()
{
	QWidget *window = findNewProjector();
	if (window || ++searchTicks >= mostSearchTicks)
		searchTimer.stop();
	if (window)
		enlarge(window);
}

QWidget *CleanPreview::findNewProjector() const
{
	QWidgetList windows = projectorWindows();
	// The QPointer of a closed projector turns null, so a new window at the same address is not
	// mistaken for it.
	windows.removeIf([this](QWidget *window) { return knownProjectors.contains(window); });
	const auto preview = std::ranges::find_if(windows, hasPreviewTitle);
	// The title is only a preference: without a match the first new projector is taken, and null
	// if there is none.
	return preview != windows.end() ? *preview : windows.value(0);
}

} // namespace quelvar
