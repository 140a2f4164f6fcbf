/*
 * Loads the module against a made-up front-end library and checks the log, the symbols asked for
 * and what remains when something is missing. The map library decides which symbols can be found,
 * and lookedUp records each name requested. A test may change the map between calls of load, which
 * resets the front end and the log but not lookedUp.
 */
#include "plugin/startup.hpp"

#include "support/obs-test.hpp"

#include <map>

namespace quelvar::test {
namespace {

using testing::Contains;
using testing::ElementsAre;

// Packs the parts into one number as OBS does: 30, 0, 2 becomes 0x1E000002.
constexpr uint32_t version(uint32_t major, uint32_t minor, uint32_t patch)
{
	return MAKE_SEMANTIC_VERSION(major, minor, patch);
}

struct Startup : ObsTest {
	std::map<QString, void *> library = {
		{"obs_frontend_get_main_window", reinterpret_cast<void *>(api.get_main_window)},
		{"obs_frontend_add_event_callback", reinterpret_cast<void *>(api.add_event_callback)},
		{"obs_frontend_streaming_active", reinterpret_cast<void *>(api.streaming_active)},
	};
	QStringList lookedUp;

	void TearDown() override
	{
		// The module stops while the fixture's window and front-end functions are still there,
		// before the base class takes them down.
		stopModule();
		ObsTest::TearDown();
	}

	// Gives the lines that the load logged under the module's own prefix.
	QStringList load(uint32_t obsVersion)
	{
		const platform::SymbolLookup lookup = [this](const char *name) {
			lookedUp.append(name);
			// Asks contains first, because operator[] would insert a null entry for an unknown
			// name and the map would no longer be as the test set it.
			return library.contains(name) ? library[name] : nullptr;
		};
		// Cleared so that whatever the front end holds afterwards comes from this load and not
		// from an earlier one.
		setFrontend({});
		log.clear();
		// An empty map stands for a library that cannot be opened: the module then gets no lookup
		// at all, rather than one that finds nothing.
		startModule({obsVersion, [&] { return library.empty() ? platform::SymbolLookup() : lookup; }});
		return log.lines().filter("[ZelqoraOBS插件] ").replaceInStrings("[ZelqoraOBS插件] ", "");
	}

	const QStringList fallback = {"warning: 无法初始化前端 API，已降级为仅保留源功能",
				      "info: 插件加载成功（无前端面板）"};
};

TEST_F(Startup, Obs28To31)
{
	EXPECT_THAT(load(version(30, 0, 2)),
		    ElementsAre("info: 插件开始加载...", "info: 检测到 OBS 版本 30.0.2",
				"info: 已适配 OBS 28-31.x 经典界面", "info: OBS 30.x 兼容模式已启用",
				"info: 检测到 OBS 30.x 版本", "info: 插件加载成功"));
	EXPECT_TRUE(frontendReady());
	// An exact match: the dock functions that belong to OBS 32 must not even be looked up here.
	EXPECT_THAT(lookedUp.filter("dock"), ElementsAre("obs_frontend_add_dock"));
	EXPECT_THAT(lookedUp, Contains("obs_frontend_get_global_config"));
}

TEST_F(Startup, Obs32)
{
	// OBS 32 is asked for the user config in place of the global one; the same function answers
	// for both.
	library["obs_frontend_get_user_config"] = reinterpret_cast<void *>(api.get_global_config);
	EXPECT_THAT(load(version(32, 0, 0)), Contains("info: 已适配 OBS 32.x 新版界面"));
	EXPECT_THAT(lookedUp.filter("dock"), ElementsAre("obs_frontend_add_dock_by_id", "obs_frontend_remove_dock",
							 "obs_frontend_add_custom_qdock"));
	EXPECT_THAT(lookedUp, testing::Not(Contains("obs_frontend_get_global_config")));
}

TEST_F(Startup, FallsBackWithoutAUsableFrontEnd)
{
	// mid(2) skips the lines about the start and the version found, which come before the version
	// is judged.
	EXPECT_EQ(load(version(27, 2, 4)).mid(2),
		  QStringList{"error: 当前 OBS 27.x 版本过低，需要 OBS 28.0 或更高版本"} + fallback);
	// A version that is too old is refused before any symbol is looked up, but the text source is
	// registered all the same.
	EXPECT_TRUE(lookedUp.isEmpty());
	EXPECT_STREQ(obs_source_get_display_name("streaming_text_gdiplus"), "流光字文本");

	library.erase("obs_frontend_streaming_active");
	EXPECT_EQ(load(version(29, 1, 3)).mid(2),
		  QStringList({"error: 核心功能初始化失败", "error: 插件初始化失败"}) + fallback);
	EXPECT_FALSE(frontendReady());
	// The main window's symbol was still in the library, so a null here shows that a failed load
	// leaves no half-filled table behind.
	EXPECT_EQ(frontend().get_main_window, nullptr);

	library.clear();
	EXPECT_EQ(load(version(29, 1, 3)).mid(2),
		  QStringList({"error: 无法连接到 OBS 界面模块", "error: 插件初始化失败"}) + fallback);
}

TEST_F(Startup, FallsBackWithoutAMainWindow)
{
	mainWindow.reset();
	// The symbols all resolve this time, so the load passes the version lines, five with the start
	// as in Obs28To31, and gives up only at the window.
	EXPECT_THAT(load(version(29, 1, 3)).mid(5),
		    ElementsAre("warning: 无法获取主窗口，已降级为仅保留源功能", "info: 插件加载成功（无前端面板）"));
}

} // namespace
} // namespace quelvar::test
