#include "support/obs-test.hpp"

#include "support/places.hpp"

#include <obs-nix-platform.h>

#include <QDir>
#include <QDockWidget>
#include <QGuiApplication>
#include <QPushButton>
#include <QVBoxLayout>

#include <atomic>

#include <dlfcn.h>
#include <link.h>

namespace quelvar::test {
namespace {

// The table holds plain functions, which reach the running test through these.
FrontendTest *currentTest = nullptr;
obs_scene_t *currentScene = nullptr;

std::unique_ptr<QMainWindow> makeMainWindow()
{
	auto window = std::make_unique<QMainWindow>();
	auto *dock = new QDockWidget(window.get());
	dock->setObjectName("controlsDock");
	dock->setWidget(new QWidget);
	(new QVBoxLayout(dock->widget()))->addWidget(new QPushButton("开始直播"));
	window->addDockWidget(Qt::BottomDockWidgetArea, dock);
	return window;
}

void loadPlugins(bool rebuiltObs)
{
	const QString binaries = rebuiltObs ? "../../obs-plugins/64bit/" : "/usr/lib/x86_64-linux-gnu/obs-plugins/";
	const QString data = rebuiltObs ? "../../data/obs-plugins/" : "/usr/share/obs/obs-plugins/";
	for (const QString name :
	     {"image-source", "linux-capture", "obs-ffmpeg", "obs-filters", "obs-transitions", "text-freetype2"}) {
		obs_module_t *module = nullptr;
		ASSERT_EQ(
			obs_open_module(&module, qUtf8Printable(binaries + name + ".so"), qUtf8Printable(data + name)),
			MODULE_SUCCESS);
		obs_init_module(module);
	}
}

// Once Mesa has drawn, its globals hold memory, which would look leaked if its driver were unloaded.
void keepMesaLoaded()
{
	QStringList libraries;
	dl_iterate_phdr(
		[](dl_phdr_info *library, size_t, void *list) {
			static_cast<QStringList *>(list)->append(library->dlpi_name);
			return 0;
		},
		&libraries);
	// RTLD_NOLOAD loads nothing new and only finds a library that is already there; RTLD_NODELETE
	// then pins it until the process ends.
	for (const QString &driver : libraries.filter("_dri.so") + libraries.filter("libgallium"))
		dlopen(qUtf8Printable(driver), RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
}

QStringList livingSources()
{
	QStringList names;
	obs_enum_all_sources(
		[](void *list, obs_source_t *source) {
			static_cast<QStringList *>(list)->append(obs_source_get_name(source));
			return true;
		},
		&names);
	return names;
}

// As OBS does before it exits.
void removeAllSources()
{
	const auto remove = [](void *, obs_source_t *source) {
		obs_source_remove(source);
		return true;
	};
	// Scenes need a pass of their own, since obs_enum_sources goes through inputs only.
	obs_enum_scenes(remove, nullptr);
	obs_enum_sources(remove, nullptr);
}

} // namespace

FrontendTest::FrontendTest() : mainWindow(makeMainWindow())
{
	currentTest = this;
	config.Open(qUtf8Printable(folder / "global.ini"), CONFIG_OPEN_ALWAYS);

	api.get_main_window = []() -> void * { return currentTest->mainWindow.get(); };
	api.add_event_callback = [](obs_frontend_event_cb callback, void *data) {
		currentTest->eventCallbacks.emplace_back(callback, data);
	};
	api.streaming_active = [] { return false; };
	api.get_global_config = []() -> config_t * { return currentTest->config; };
	// Returns a new reference, as the real frontend does, which the caller has to release.
	api.get_current_scene = [] { return obs_source_get_ref(obs_scene_get_source(currentScene)); };
	setFrontend(api);
}

FrontendTest::~FrontendTest()
{
	// The window goes while the frontend is still set, in case its widgets call it as they are
	// destroyed.
	mainWindow.reset();
	setFrontend({});
}

void FrontendTest::sendFrontendEvent(obs_frontend_event event)
{
	for (const auto &[callback, data] : eventCallbacks)
		callback(event, data);
}

QString FrontendTest::savedSetting(const char *key) const
{
	// Opens the file afresh, so a value counts only once it has been written to disk, not while it
	// is just held in config.
	ConfigFile saved;
	saved.Open(qUtf8Printable(folder / "global.ini"), CONFIG_OPEN_ALWAYS);
	return config_get_string(saved, "Quelvar", key);
}

void ObsTest::SetUp()
{
	// A portable libobs finds its own data relative to the current folder.
	const bool rebuiltObs = QDir::setCurrent(sourcePath(".deps/obs/bin/64bit"));

	// The platform and its display have to be known before libobs starts and creates its graphics
	// on them.
	obs_set_nix_platform(OBS_NIX_PLATFORM_X11_EGL);
	obs_set_nix_platform_display(qGuiApp->nativeInterface<QNativeInterface::QX11Application>()->display());
	ASSERT_TRUE(obs_startup("en-US", nullptr, nullptr));

	const obs_audio_info audio = {48000, SPEAKERS_STEREO};
	ASSERT_TRUE(obs_reset_audio(&audio));

	obs_video_info video{};
	// By its path, because a sanitizer's dlopen does not search libobs's own folder.
	video.graphics_module = rebuiltObs ? "./libobs-opengl" : "libobs-opengl";
	video.fps_num = framesPerSecond;
	video.fps_den = 1;
	video.base_width = video.output_width = canvasWidth;
	video.base_height = video.output_height = canvasHeight;
	video.output_format = VIDEO_FORMAT_BGRA;
	ASSERT_EQ(obs_reset_video(&video), OBS_VIDEO_SUCCESS);
	// Has to follow obs_reset_video, which brings the driver into the process; before that there
	// is nothing to pin.
	keepMesaLoaded();
	loadPlugins(rebuiltObs);

	scene = obs_scene_create("场景");
	currentScene = scene;
	obs_set_output_source(0, obs_scene_get_source(scene));
	// Tests see only the lines that they cause, not those of the startup.
	log.clear();
}

void ObsTest::TearDown()
{
	// Widgets may hold sources, so they go first. Deletions that were put off with deleteLater are
	// carried out by hand, as no event loop runs here.
	mainWindow.reset();
	QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
	// The output channel holds a reference to the scene and would keep it alive.
	obs_set_output_source(0, nullptr);
	removeAllSources();
	currentScene = nullptr;
	scene = nullptr;
	// Other threads may drop their last references a little later, hence the wait.
	EXPECT_TRUE(waitUntil([] { return livingSources().isEmpty(); }, 5s)) << testing::PrintToString(livingSources());

	obs_shutdown();
	// The configuration uses the allocator of libobs, so it must be closed before the allocations
	// are counted.
	config.Close();
	EXPECT_EQ(bnum_allocs(), 0) << "libobs allocations were leaked";
}

void ObsTest::waitForFrames(int count)
{
	std::atomic<int> ticks = 0;
	const auto tick = [](void *counter, float) { ++*static_cast<std::atomic<int> *>(counter); };
	obs_add_tick_callback(tick, &ticks);
	// Tick callbacks run before the sources' ticks, so one more shows that those are over.
	EXPECT_TRUE(pollUntil([&] { return ticks > count; }));
	// The counter lives on this stack, so the callback must be gone before the method returns.
	obs_remove_tick_callback(tick, &ticks);
}

QStringList ObsTest::itemNames(obs_scene_t *scene)
{
	QStringList names;
	// Goes from the bottom item to the top one, so the names come in that order.
	obs_scene_enum_items(
		scene,
		[](obs_scene_t *, obs_sceneitem_t *item, void *list) {
			static_cast<QStringList *>(list)->append(obs_source_get_name(obs_sceneitem_get_source(item)));
			return true;
		},
		&names);
	return names;
}

} // namespace quelvar::test
