#pragma once

#include "lyrics/window-search.hpp"

#include <QObject>

#include <optional>

namespace quelvar {

// Knows one music player's desktop-lyric window.
class LyricRule : public QObject {
	Q_OBJECT

public:
	// Searches anew and keeps the result in foundWindow. Null when there is no such window.
	virtual const LyricWindowInfo *detectWindow() = 0;

	// Whether the window of the last detection still exists.
	bool hasLiveWindow() const { return foundWindow && platform::windowExists(foundWindow->hwnd); }

	const QString displayName;
	const QString ruleId;
	bool enabled = true;
	bool fixWindowStyle = true;        // OBS's window capture passes over tool windows.
	bool usePrintWindowSource = false; // Instead of OBS's window capture.
	std::optional<LyricWindowInfo> foundWindow;

signals:
	void windowStatusChanged();

protected:
	LyricRule(QString displayName, QString ruleId, QObject *parent);

	const LyricWindowInfo *keep(std::optional<LyricWindowInfo> window);
};

class QVQMusicLyricRule final : public LyricRule {
public:
	explicit QVQMusicLyricRule(QObject *parent = nullptr) : LyricRule("QQ音乐", "QVQMusicLyricRule", parent) {}
	const LyricWindowInfo *detectWindow() override;
};

class QVNeteaseMusicLyricRule final : public LyricRule {
public:
	explicit QVNeteaseMusicLyricRule(QObject *parent = nullptr)
		: LyricRule("网易云音乐", "QVNeteaseMusicLyricRule", parent)
	{}
	const LyricWindowInfo *detectWindow() override;
};

class QVKugouMusicLyricRule final : public LyricRule {
public:
	explicit QVKugouMusicLyricRule(QObject *parent = nullptr)
		: LyricRule("酷狗音乐", "QVKugouMusicLyricRule", parent)
	{}
	const LyricWindowInfo *detectWindow() override;
};

class QVKuwoMusicLyricRule final : public LyricRule {
public:
	explicit QVKuwoMusicLyricRule(QObject *parent = nullptr) : LyricRule("酷我音乐", "QVKuwoMusicLyricRule", parent)
	{}
	const LyricWindowInfo *detectWindow() override;
};

class QVWeSingLyricRule final : public LyricRule {
public:
	explicit QVWeSingLyricRule(QObject *parent = nullptr) : LyricRule("全民K歌", "QVWeSingMusicLyricRule", parent)
	{}
	const LyricWindowInfo *detectWindow() override;
};

class QVWeSingScoreRule final : public LyricRule {
public:
	explicit QVWeSingScoreRule(QObject *parent = nullptr)
		: LyricRule("全民K歌(评分)", "QVWeSingScoreLyricRule", parent)
	{}
	const LyricWindowInfo *detectWindow() override;
};

class QVSodaMusicLyricRule final : public LyricRule {
public:
	explicit QVSodaMusicLyricRule(QObject *parent = nullptr);
	const LyricWindowInfo *detectWindow() override;
};

// Such a class is named after an address, as in "ATL:0053A2C0", so it changes from one run to the next.
bool isNamedAfterAnAddress(const QString &className);

// All windows of 汽水音乐 have one class, so its lyrics are told by how they look.
struct SodaCandidate {
	LyricWindowInfo window;
	platform::WindowSize size;
	platform::WindowStyle style;
};

// Counts a window whose tool style fixWindowStyle took away as a tool window still, so that detection and capture
// tell the lyrics apart alike.
SodaCandidate sodaCandidate(const LyricWindowInfo &window);

// For a window that is about to lose its tool style. Any thread.
void rememberFormerToolWindow(platform::WindowId window);

// Null when none of them looks like lyrics.
const SodaCandidate *chooseSodaWindow(const QList<SodaCandidate> &candidates);

} // namespace quelvar
