/*
 * Runs text sources inside OBS for the tests, and counts or refuses the textures and memory that
 * are asked for. The linker leads the wrapped calls to the __wrap_ functions, which consult spy
 * and pass on to the __real_ ones. TextSourceTest starts the module before a test and stops it
 * afterwards, and makeText returns a source once its pictures are settled. From then on a test
 * reaches the source's record through recordOf, and draws it with frameAt.
 */
#include "streamtext/fixture.hpp"

#include <algorithm>

using quelvar::test::spy;

extern "C" {

decltype(gs_texture_create) __real_gs_texture_create;
decltype(gs_texture_set_image) __real_gs_texture_set_image;
void *__real__Znwm(size_t size);

gs_texture_t *__wrap_gs_texture_create(uint32_t width, uint32_t height, gs_color_format format, uint32_t levels,
				       const uint8_t **data, uint32_t flags)
{
	// Counts refused textures too.
	++spy.texturesMade;
	return spy.refuseTextures ? nullptr : __real_gs_texture_create(width, height, format, levels, data, flags);
}

void __wrap_gs_texture_set_image(gs_texture_t *texture, const uint8_t *data, uint32_t stride, bool invert)
{
	++spy.texturesRefilled;
	__real_gs_texture_set_image(texture, data, stride, invert);
}

// operator new
void *__wrap__Znwm(size_t size)
{
	// Blocks above 1 MiB fail as operator new must, by throwing. Smaller ones still succeed, so
	// the rest of the program can go on.
	if (spy.refuseLargeBlocks && size > 1 << 20)
		throw std::bad_alloc();
	return __real__Znwm(size);
}
}

namespace quelvar::test {

Spy spy;

OBSDataAutoRelease toData(const QJsonObject &settings)
{
	return obs_data_create_from_json(QJsonDocument(settings).toJson());
}

QJsonObject merged(QJsonObject settings, const QJsonObject &changes)
{
	// Merges the top level alone: a changed font replaces the whole font object, face and flags
	// included.
	for (const QString &key : changes.keys())
		settings[key] = changes[key];
	return settings;
}

QJsonObject fontOfSize(int size)
{
	return {{"face", "Noto Sans CJK SC"}, {"size", size}, {"flags", OBS_FONT_BOLD}};
}

QSize sizeOf(obs_source_t *source)
{
	return {static_cast<int>(obs_source_get_width(source)), static_cast<int>(obs_source_get_height(source))};
}

StreamingTextSource &recordOf(obs_source_t *source)
{
	// The cast is unchecked, so the source must be a streaming text.
	return *static_cast<StreamingTextSource *>(obs_obj_get_data(source));
}

void onGraphicsThread(std::function<void()> work)
{
	// The last argument makes the call wait, which keeps work alive while the task uses its
	// address.
	obs_queue_task(
		OBS_TASK_GRAPHICS, [](void *task) { (*static_cast<std::function<void()> *>(task))(); }, &work, true);
}

void updateNow(obs_source_t *source, const QJsonObject &changes)
{
	const OBSDataAutoRelease settings = obs_source_get_settings(source);
	// These are the source's own settings, so the changes also last for later updates.
	obs_data_apply(settings, toData(changes));
	streaming_text_update(&recordOf(source), settings);
}

void tick(obs_source_t *source, float seconds)
{
	streaming_text_video_tick(&recordOf(source), seconds);
}

namespace {

bool isSettled(const StreamingTextSource &self)
{
	// A slideshow is settled once all its slides are.
	return !self.raster_pending && !self.picture.underWay() && !self.measuring.underWay() &&
	       std::ranges::all_of(self.children, [](obs_source_t *child) { return isSettled(recordOf(child)); });
}

} // namespace

void finishPictures(obs_source_t *source)
{
	EXPECT_TRUE(pollUntil([source] {
		// The slides tick first, so that the source's own tick finds their sizes up to date.
		for (obs_source_t *child : recordOf(source).children)
			tick(child, 0);
		tick(source, 0);
		return isSettled(recordOf(source));
	}));
}

QImage frameAt(obs_source_t *source, double clock)
{
	QImage frame;
	// Clock and drawing share one task, so no tick can move the clock in between.
	onGraphicsThread([&] {
		recordOf(source).anim_time = clock;
		frame = renderSource(source);
	});
	return frame;
}

void TextSourceTest::SetUp()
{
	ObsTest::SetUp();
	startStreamingText();
}

void TextSourceTest::TearDown()
{
	// Lifted first, so that the shutdown and the next test get their memory and textures.
	spy.refuseTextures = spy.refuseLargeBlocks = false;
	stopStreamingText();
	ObsTest::TearDown();
}

OBSSourceAutoRelease TextSourceTest::makeText(const QJsonObject &settings)
{
	OBSSourceAutoRelease source = obs_source_create_private(streamingTextSourceId, "文本",
								toData(merged({{"font", fontOfSize(50)}}, settings)));
	awaitPictures(source);
	return source;
}

void TextSourceTest::awaitPictures(obs_source_t *source)
{
	// By then, the updates that OBS defers to a tick have been made.
	waitForFrames(1);
	EXPECT_TRUE(pollUntil([source] {
		bool settled = false;
		onGraphicsThread([&] { settled = isSettled(recordOf(source)); });
		return settled;
	}));
	// A slideshow takes its slides' sizes.
	onGraphicsThread([source] { tick(source, 0); });
}

} // namespace quelvar::test
