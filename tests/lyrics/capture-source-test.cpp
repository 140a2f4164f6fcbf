#include "lyrics/capture-source.hpp"
#include "lyrics/desktop-lyric-manager.hpp"

#include "common/scene.hpp"
#include "lyrics/window-setting.hpp"
#include "platform/text-canvas.hpp"
#include "support/fake-player.hpp"
#include "support/obs-test.hpp"
#include "support/render-source.hpp"

namespace quelvar {

void PrintTo(const WindowSetting &setting, std::ostream *stream)
{
	*stream << '{'
		<< qUtf8Printable(QStringList({setting.title, setting.className, setting.executable}).join(" | "))
		<< '}';
}

} // namespace quelvar

namespace quelvar::test {
namespace {

constexpr QSize placeholder(1400, 120);

struct CaptureSource : ObsTest {
	// Other tests have windows on the same desktop.
	const std::string className = "class" + std::to_string(QCoreApplication::applicationPid());
	obs_source_t *source = nullptr; // The scene holds it.

	void SetUp() override
	{
		ObsTest::SetUp();
		ASSERT_TRUE(platform::startTextEngine());
		registerPrintWindowCapture();
		const OBSSourceAutoRelease created = createSource(printWindowCaptureId, "歌词", nullptr);
		obs_scene_add(scene, created);
		source = created;
	}

	void capture(const std::string &title, const std::string &executable = {})
	{
		const OBSDataAutoRelease settings = obs_data_create();
		const WindowSetting window = {QString::fromStdString(title), QString::fromStdString(className),
					      QString::fromStdString(executable)};
		obs_data_set_string(settings, "window", qUtf8Printable(window.toPlainString()));
		obs_data_set_bool(settings, "cursor", false);
		obs_source_update(source, settings);
	}

	bool comesToShow(QSize size) const
	{
		return pollUntil([&] { return renderSource(source).size() == size; });
	}
};

TEST(WindowSetting, ReadsWhatItsWriterWroteAndWhatItWroteBefore)
{
	const std::pair<QString, WindowSetting> cases[] = {
		{"", {}},
		{"a#3Ab", {"a#3Ab"}},
		{":b", {"", "b"}},
		{"a:b:c.exe", {"a", "b", "c.exe"}},
		{"::", {}},
		{"a: b:c:d.exe", {"a: b", "c", "d.exe"}},
		{":::", {":"}},
		{"歌词 #1: 星 :: 2:Chrome_WidgetWin_1:SodaMusic.exe",
		 {"歌词 #1: 星 :: 2", "Chrome_WidgetWin_1", "SodaMusic.exe"}},
	};
	for (const auto &[text, setting] : cases) {
		EXPECT_EQ(parseWindowString(text), setting) << text.toStdString();
		if (text.count(':') >= 2) {
			EXPECT_EQ(setting.toPlainString(), text);
		}
	}
}

TEST_F(CaptureSource, ShowsThePlaceholderWithoutASetting)
{
	const TestWindow anyWindow({className, "any"});
	ASSERT_TRUE(comesToShow(placeholder));

	const QImage image = renderSource(source);
	QRect text;
	for (int y = 0; y < image.height(); ++y) {
		for (int x = 0; x < image.width(); ++x) {
			ASSERT_EQ(qAlpha(image.pixel(x, y)), 255);
			if (image.pixel(x, y) == qRgb(153, 255, 170))
				text |= QRect(x, y, 1, 1);
		}
	}
	EXPECT_EQ(image.pixel(0, 0), qRgb(30, 30, 30));
	EXPECT_GT(text.width(), 1300);
	EXPECT_TRUE(image.rect().adjusted(10, 20, -10, -20).contains(text));
}

TEST_F(CaptureSource, TakesOnlyTheWindowThatTheSettingNames)
{
	const FakePlayer wanted("Player.exe", {className, "歌词", {301, 50}});
	const FakePlayer longerTitle("Player.exe", {className, "歌词2", {302, 50}});
	const FakePlayer otherClass("Player.exe", {className + "b", "歌词", {303, 50}});
	const FakePlayer otherProgram("Other.exe", {className, "歌词", {304, 50}});

	capture("歌词", "PLAYER.exe");
	EXPECT_TRUE(comesToShow({301, 50}));
	capture("");
	EXPECT_TRUE(comesToShow({304, 50}));
	capture("歌");
	EXPECT_TRUE(comesToShow(placeholder));

	const FakePlayer withColons("Player.exe", {className, "歌词: 星:", {305, 50}});
	capture("歌词: 星:", "Player.exe");
	EXPECT_TRUE(comesToShow({305, 50}));
}

// These cover the desktop, or close a window whose id the X server would at once give to another test's.
using CaptureSourceAlone = CaptureSource;

TEST_F(CaptureSourceAlone, BlendsByBrightnessAndSeesThroughWhatCoversTheWindow)
{
	TestWindow window({className, "lyrics", {401, 60}});
	const TestWindow cover({.className = "cover", .title = "", .size = {1600, 1000}, .topmost = true});
	capture("lyrics");
	ASSERT_TRUE(comesToShow({401, 60}));

	// 0x204080 at an alpha of 0x80, over nothing.
	const QImage image = renderSource(source);
	EXPECT_EQ(image.pixel(10, 10) & RGB_MASK, 0x102040U);
	EXPECT_EQ(image.pixel(9, 9), 0U);

	window.hide();
	EXPECT_TRUE(comesToShow(placeholder));
}

TEST_F(CaptureSourceAlone, WithoutATitleTakesOnlyAWindowThatLooksLikeLyrics)
{
	const FakePlayer player("SodaMusic.exe", {className, "", {900, 600}});
	capture("", "SodaMusic.exe");
	EXPECT_TRUE(comesToShow(placeholder));
	for (int round = 0; round < 2; ++round) {
		{
			const FakePlayer lyrics("SodaMusic.exe", {className, "", {500, 80}});
			EXPECT_TRUE(comesToShow({500, 80}));
		}
		EXPECT_TRUE(comesToShow(placeholder));
	}
}

// Detection takes away the tool style by which the lyrics are known, and the main window's title holds "歌词".
TEST_F(CaptureSourceAlone, TakesTheLyricsThatDetectionFoundAndNotTheMainWindow)
{
	const std::string soda = "Chrome_WidgetWin_1";
	const FakePlayer main("SodaMusic.exe", {soda, "汽水音乐 - 歌词本", {1000, 600}});
	const FakePlayer lyrics("SodaMusic.exe",
				{.className = soda, .title = "", .size = {500, 80}, .toolWindow = true});
	DesktopLyricManagerQV facade(nullptr);
	for (int round = 0; round < 2; ++round) {
		LyricWindowManager::instance().performDetection();
		ASSERT_EQ(facade.getDetectedPlayers().size(), 1);
		EXPECT_EQ(facade.getDetectedPlayers().first().rule->foundWindow->hwnd, lyrics.id());
		ASSERT_TRUE(pollUntil([&] { return !platform::windowStyle(lyrics.id()).toolWindow; }));
	}

	const OBSDataAutoRelease settings = obs_data_create();
	obs_data_set_string(settings, "window", ":Chrome_WidgetWin_1:SodaMusic.exe");
	obs_source_update(source, settings);
	EXPECT_TRUE(comesToShow({500, 80}));
}

TEST_F(CaptureSourceAlone, OutlivesPlayersThatResizeAndExitWhileItCaptures)
{
	capture("lyrics");
	for (int round = 0; round < 5; ++round) {
		FakePlayer player("Player.exe", {className, "lyrics", {800, 100}});
		ASSERT_TRUE(comesToShow({800, 100}));
		for (int step = 0; step < 100; ++step) {
			player.resize({step % 2 ? 20 + step : 1500 - step, step % 3 ? 300 : 10});
			renderSource(source);
		}
		player.resize({900, 100});
		ASSERT_TRUE(comesToShow({900, 100}));
	}
	EXPECT_TRUE(comesToShow(placeholder));
}

} // namespace
} // namespace quelvar::test
