#include "plugin/startup.hpp"

#include "common/frontend.hpp"
#include "common/log.hpp"
#include "common/workers.hpp"
#include "lyrics/capture-source.hpp"
#include "plugin/frontend-events.hpp"
#include "streamtext/source.hpp"

namespace quelvar {
namespace {

using namespace std::chrono_literals;

constexpr unsigned oldestSupportedObs = 28;
constexpr unsigned firstObsWithNewDocks = 32;

unsigned majorOf(uint32_t version)
{
	return version >> 24;
}

bool initialisationFailed(const char *reason)
{
	shellLog.error("%s", reason);
	shellLog.error("插件初始化失败");
	return false;
}

bool connectToFrontend(const Host &host)
{
	const unsigned major = majorOf(host.version);
	shellLog.info("检测到 OBS 版本 %u.%u.%u", major, (host.version >> 16) & 0xFF, host.version & 0xFFFF);
	if (major < oldestSupportedObs) {
		shellLog.error("当前 OBS %u.x 版本过低，需要 OBS 28.0 或更高版本", major);
		return false;
	}

	const platform::SymbolLookup lookup = host.openFrontendLibrary();
	if (!lookup)
		return initialisationFailed("无法连接到 OBS 界面模块");

	const bool hasNewDocks = major >= firstObsWithNewDocks;
	const FrontendApi api = FrontendApi::resolve(lookup, hasNewDocks);
	if (!api.hasRequiredFunctions())
		return initialisationFailed("核心功能初始化失败");

	shellLog.info("%s", hasNewDocks ? "已适配 OBS 32.x 新版界面" : "已适配 OBS 28-31.x 经典界面");
	setFrontend(api);
	shellLog.info("OBS %u.x 兼容模式已启用", major);
	return true;
}

void goOnWithSourcesOnly(const char *reason)
{
	shellLog.warning("%s，已降级为仅保留源功能", reason);
	shellLog.info("插件加载成功（无前端面板）");
}

} // namespace

void startModule(const Host &host)
{
	shellLog.info("插件开始加载...");
	registerPrintWindowCapture();
	startStreamingText();

	if (!frontendReady() && !connectToFrontend(host))
		return goOnWithSourcesOnly("无法初始化前端 API");
	shellLog.info("检测到 OBS %u.x 版本", majorOf(host.version));

	auto *mainWindow = static_cast<QWidget *>(frontend().get_main_window());
	if (!mainWindow)
		return goOnWithSourcesOnly("无法获取主窗口");
	attachToFrontend(mainWindow);
	shellLog.info("插件加载成功");
}

void stopModule()
{
	stopAllWorkers(2s);
	stopStreamingText();
}

} // namespace quelvar
