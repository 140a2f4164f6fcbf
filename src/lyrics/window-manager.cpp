#include "lyrics/window-manager.hpp"

#include "common/log.hpp"
#include "common/workers.hpp"

namespace quelvar {
namespace {

using namespace std::chrono_literals;

void makeCapturable(platform::WindowId window)
{
	// The change waits for the player, which OBS's own window must never do.
	const platform::WindowStyle style = platform::windowStyle(window);
	if (style.toolWindow)
		rememberFormerToolWindow(window);
	if (style.toolWindow || !style.appWindow)
		runDetached([window] { platform::makeAppWindow(window); });
}

} // namespace

LyricWindowManager &LyricWindowManager::instance()
{
	// Never destroyed, because Qt is gone by the time that statics are.
	static auto *const manager = new LyricWindowManager;
	return *manager;
}

LyricWindowManager::LyricWindowManager()
{
	timer->setInterval(1s);
	connect(timer, &QTimer::timeout, this, &LyricWindowManager::performDetection);
}

void LyricWindowManager::registerRule(LyricRule *rule)
{
	if (rule && !rules.contains(rule))
		rules.append(rule);
}

void LyricWindowManager::unregisterRule(LyricRule *rule)
{
	rules.removeAll(rule);
}

void LyricWindowManager::start()
{
	if (timer->isActive())
		return;
	timer->start();
	lyricLog.info("歌词窗口检测已启动");
}

void LyricWindowManager::stop()
{
	if (!timer->isActive())
		return;
	timer->stop();
	lyricLog.info("歌词窗口检测已停止");
}

void LyricWindowManager::performDetection()
{
	// A copy, because whoever hears the signal may unregister rules.
	const QList<LyricRule *> due = rules;
	for (LyricRule *rule : due) {
		if (!rules.contains(rule) || !rule->enabled)
			continue;
		const LyricWindowInfo *window = rule->detectWindow();
		if (window && rule->fixWindowStyle)
			makeCapturable(window->hwnd);
		emit rule->windowStatusChanged();
	}
}

} // namespace quelvar
