#include "lyrics/rules.hpp"

#include <mutex>
#include <set>

namespace quelvar {
namespace {

std::optional<LyricWindowInfo> first(const QList<LyricWindowInfo> &windows)
{
	return windows.isEmpty() ? std::nullopt : std::optional(windows.first());
}

// Such a class cannot be searched for.
std::optional<LyricWindowInfo> firstOfAtlClass(QList<LyricWindowInfo> windows)
{
	windows.removeIf([](const LyricWindowInfo &window) { return !isNamedAfterAnAddress(window.className); });
	return first(windows);
}

bool isShapedLikeALine(platform::WindowSize size)
{
	return size.width > 200 && size.height > 20 && size.height < 200 && size.width > 2 * size.height;
}

// Shared by the rules and by every capture's thread. Never destroyed, since a capture may outlast the statics.
struct FormerToolWindows {
	std::mutex mutex;
	std::set<platform::WindowId> windows;
};

FormerToolWindows &formerToolWindows()
{
	static auto *const record = new FormerToolWindows;
	return *record;
}

bool wasToolWindow(platform::WindowId window)
{
	FormerToolWindows &record = formerToolWindows();
	const std::scoped_lock lock(record.mutex);
	return record.windows.contains(window);
}

} // namespace

bool isNamedAfterAnAddress(const QString &className)
{
	return className.contains("ATL:");
}

LyricRule::LyricRule(QString displayName, QString ruleId, QObject *parent)
	: QObject(parent), displayName(std::move(displayName)), ruleId(std::move(ruleId))
{}

const LyricWindowInfo *LyricRule::keep(std::optional<LyricWindowInfo> window)
{
	foundWindow = std::move(window);
	return foundWindow ? &*foundWindow : nullptr;
}

const LyricWindowInfo *QVQMusicLyricRule::detectWindow()
{
	return keep(first(findWindowsByClassTitleAndProcess("TXGuiFoundation", "桌面歌词", "QQMusic")));
}

const LyricWindowInfo *QVNeteaseMusicLyricRule::detectWindow()
{
	return keep(first(findWindowsByClassTitleAndProcess("DesktopLyrics", "桌面歌词", "cloudmusic")));
}

const LyricWindowInfo *QVKugouMusicLyricRule::detectWindow()
{
	return keep(first(findWindowsByClassTitleAndProcess("kugou_ui", "桌面歌词 - 酷狗音乐", "KuGou")));
}

const LyricWindowInfo *QVKuwoMusicLyricRule::detectWindow()
{
	return keep(first(findWindowsByClassAndProcess("KwDeskLyricTopWnd", "kwmusic")));
}

const LyricWindowInfo *QVWeSingLyricRule::detectWindow()
{
	return keep(firstOfAtlClass(findWindowsByTitleAndProcess("CLyricRenderWnd", "WeSing")));
}

const LyricWindowInfo *QVWeSingScoreRule::detectWindow()
{
	return keep(firstOfAtlClass(findWindowsByTitleAndProcess("CScoreWnd", "WeSing")));
}

QVSodaMusicLyricRule::QVSodaMusicLyricRule(QObject *parent) : LyricRule("汽水音乐", "QVSodaMusicLyricRule", parent)
{
	usePrintWindowSource = true;
}

const LyricWindowInfo *QVSodaMusicLyricRule::detectWindow()
{
	QList<SodaCandidate> candidates;
	for (const LyricWindowInfo &window : findWindowsByClassAndProcess("Chrome_WidgetWin_1", "SodaMusic"))
		candidates.append(sodaCandidate(window));

	const SodaCandidate *chosen = chooseSodaWindow(candidates);
	return keep(chosen ? std::optional(chosen->window) : std::nullopt);
}

SodaCandidate sodaCandidate(const LyricWindowInfo &window)
{
	SodaCandidate candidate = {window, platform::windowSize(window.hwnd, platform::WindowArea::Whole),
				   platform::windowStyle(window.hwnd)};
	candidate.style.toolWindow |= wasToolWindow(window.hwnd);
	return candidate;
}

void rememberFormerToolWindow(platform::WindowId window)
{
	FormerToolWindows &record = formerToolWindows();
	const std::scoped_lock lock(record.mutex);
	// The system gives the id of a closed window to a later one.
	std::erase_if(record.windows, [](platform::WindowId each) { return !platform::windowExists(each); });
	record.windows.insert(window);
}

const SodaCandidate *chooseSodaWindow(const QList<SodaCandidate> &candidates)
{
	const SodaCandidate *fallback = nullptr;
	for (const SodaCandidate &candidate : candidates) {
		if (candidate.window.title.contains("歌词"))
			return &candidate;
		if (!isShapedLikeALine(candidate.size))
			continue;
		if (candidate.style.topmost || candidate.style.layered || candidate.style.toolWindow)
			return &candidate;
		if (!fallback && candidate.window.title.isEmpty())
			fallback = &candidate;
	}
	return fallback;
}

} // namespace quelvar
