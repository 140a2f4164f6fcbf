#include "lyrics/desktop-lyric-manager.hpp"

#include "common/log.hpp"

#include <utility>

namespace quelvar {
namespace {

QList<LyricRule *> makeRules(QObject *parent)
{
	return {
		new QVQMusicLyricRule(parent),     new QVNeteaseMusicLyricRule(parent),
		new QVKugouMusicLyricRule(parent), new QVKuwoMusicLyricRule(parent),
		new QVWeSingLyricRule(parent),     new QVWeSingScoreRule(parent),
		new QVSodaMusicLyricRule(parent),
	};
}

} // namespace

DesktopLyricManagerQV::DesktopLyricManagerQV(QObject *parent) : QObject(parent), rules(makeRules(this))
{
	for (LyricRule *rule : rules) {
		manager.registerRule(rule);
		connectRule(rule);
	}
	lyricLog.info("桌面歌词管理器初始化完成，已加载 %d 个歌词规则",
		      static_cast<int>(manager.registeredRules().size()));
}

DesktopLyricManagerQV::~DesktopLyricManagerQV()
{
	// Silently: a listener that is also the parent is half destroyed by now.
	disconnect();
	stopDetection();
	for (LyricRule *rule : rules)
		manager.unregisterRule(rule);
}

void DesktopLyricManagerQV::startDetection()
{
	if (std::exchange(enabled, true))
		return;
	manager.start();
	emit detectionStatusChanged();
}

void DesktopLyricManagerQV::stopDetection()
{
	if (!std::exchange(enabled, false))
		return;
	manager.stop();
	emit detectionStatusChanged();
}

QList<DetectedLyricPlayer> DesktopLyricManagerQV::getDetectedPlayers() const
{
	QList<DetectedLyricPlayer> players;
	for (const LyricRule *rule : manager.registeredRules()) {
		if (rule->hasLiveWindow())
			players.append({rule->displayName, rule});
	}
	return players;
}

void DesktopLyricManagerQV::onWindowStatusChanged()
{
	if (enabled)
		emit detectionStatusChanged();
}

void DesktopLyricManagerQV::connectRule(LyricRule *rule)
{
	connect(rule, &LyricRule::windowStatusChanged, this, &DesktopLyricManagerQV::onWindowStatusChanged);
}

} // namespace quelvar
