#include "lyrics/rules.hpp"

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
	for (const LyricWindowInfo &window : findWindowsByClassAndProcess("Chrome_WidgetWin_1", "SodaMusic")) {
		SodaCandidate candidate = sodaCandidate(window);
		candidate.style.toolWindow |= window.hwnd == formerToolWindow;
		candidates.append(candidate);
	}

	const SodaCandidate *chosen = chooseSodaWindow(candidates);
	if (chosen && chosen->style.toolWindow)
		formerToolWindow = chosen->window.hwnd;
	return keep(chosen ? std::optional(chosen->window) : std::nullopt);
}

SodaCandidate sodaCandidate(const LyricWindowInfo &window)
{
	return {window, platform::windowSize(window.hwnd, platform::WindowArea::Whole),
		platform::windowStyle(window.hwnd)};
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
