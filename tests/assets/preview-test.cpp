#include "assets/import/asset-files.hpp"
#include "assets/library-test.hpp"
#include "assets/preview/obs-qt-display.hpp"
#include "assets/preview/video-player-widget.hpp"

#include <QDesktopServices>
#include <QFontDatabase>
#include <QLabel>
#include <QMouseEvent>
#include <QMovie>
#include <QSlider>
#include <QUrl>

namespace quelvar::test {
namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::IsEmpty;

class UrlCollector : public QObject {
	Q_OBJECT

public:
	QStringList opened;

public slots:
	void open(const QUrl &url) { opened.append(url.toString()); }
};

class Preview : public LibraryTest {
protected:
	void SetUp() override
	{
		LibraryTest::SetUp();
		serveItems({});
		open();
	}

	// Opens the preview and waits until it has loaded, or failed to.
	QDialog &load(const AssetItem &asset)
	{
		window->showPreview(asset);
		QDialog &preview = *window->findChildren<QDialog *>().last();
		EXPECT_TRUE(waitUntil([&preview] { return labelTexts(preview).filter("正在加载").isEmpty(); }));
		return preview;
	}
};

TEST_F(Preview, ShowsPicturesAndSaysWhatWentWrong)
{
	const QByteArray png = makeMedia("png", "100x50");
	const auto withThumbnail = [this](AssetItem asset, const QByteArray &thumbnail) {
		asset.thumbnailUrl =
			thumbnail.isEmpty() ? server.url("/none") : server.serve("/t/" + asset.name, thumbnail);
		return asset;
	};
	const auto missing = [this](const char *type) {
		AssetItem asset = serveAsset("gone", type, {});
		asset.url = server.url("/none");
		return asset;
	};
	const std::pair<AssetItem, const char *> cases[] = {
		{withThumbnail(serveAsset("a.png", "图片", png), "not this"), "原始尺寸: 100 x 50"},
		{withThumbnail(serveAsset("b.zip", "config", "not this"), png), "原始尺寸: 100 x 50"},
		{serveAsset("c.png", "gift", makeMedia("gif", "100x50", 0.3)), "GIF 100 x 50"},
		{serveAsset("d.png", "image", "junk"), "图片解析失败"},
		{serveAsset("e.GIF", "image", "junk"), "GIF 解析失败"},
		{missing("image"), "加载失败: HTTP 404"},
		{missing("font"), "字体加载失败: HTTP 404"},
		{serveAsset("f.ttf", "font", "junk"), "字体文件解析失败"},
		{withThumbnail(serveAsset("g.ttf", "font", "junk"), "junk"), "图片解析失败"},
		{withThumbnail(serveAsset("h.ttf", "font", "junk"), {}), "图片加载失败: HTTP 404"},
	};
	for (const auto &[asset, text] : cases)
		EXPECT_THAT(labelTexts(load(asset)), Contains(text));
	EXPECT_THAT(filesBelow(downloads), IsEmpty());
}

TEST_F(Preview, ShrinksAGifButNeverEnlargesIt)
{
	for (const auto &[size, shown] :
	     {std::pair("100x50", QSize(100, 50)), std::pair("2000x1000", QSize(704, 352))}) {
		const QMovie *movie =
			load(serveAsset("a.gif", "gift", makeMedia("gif", size, 0.1))).findChild<QMovie *>();
		EXPECT_TRUE(waitUntil([&, shown = shown] { return movie->currentPixmap().size() == shown; }, 5s))
			<< size;
	}
}

TEST_F(Preview, KeepsAFontOnlyWhileItsWindowIsOpen)
{
	AssetItem font = serveAsset("Pixel.ttf", "font", {});
	font.url = server.url("/assets/font/Pixel.ttf");
	QDialog &preview = load(font);
	const QString family = preview.findChildren<QLabel *>().last()->font().family();
	EXPECT_THAT(labelTexts(preview), Contains("字体: " + family + " (Pixel)"));
	EXPECT_TRUE(QFontDatabase::hasFamily(family));

	preview.close();
	EXPECT_TRUE(waitUntil([&family] { return !QFontDatabase::hasFamily(family); }));
}

TEST_F(Preview, IgnoresAClickThatFollowsAnotherAndMayCloseBeforeItsPictureArrives)
{
	serveItems({QJsonObject{{"id", 2}, {"type", "without a preview"}},
		    QJsonObject{
			    {"id", 1}, {"name", "a.png"}, {"type", "image"}, {"url", server.serve("/a.png", "junk")}}});
	open();
	const auto opensPicture = [this](AssetCardWidget *card) {
		QMouseEvent press(QEvent::MouseButtonPress, {}, {}, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
		QCoreApplication::sendEvent(card, &press);
		return childWindow("a") != nullptr;
	};
	EXPECT_FALSE(opensPicture(cards().first()) || opensPicture(cards().last()));
	ASSERT_TRUE(waitUntil([&] { return opensPicture(cards().last()); }));

	delete childWindow("a");
	ASSERT_TRUE(waitUntil([this] { return !server.requests("/a.png").isEmpty(); }));
	runEventsFor(200ms);
}

TEST_F(Preview, HandsOnlyWebAddressesToTheSystem)
{
	UrlCollector collector;
	for (const QString url : {"https://site/a.doc", "file:///C:/a.exe", "ms-msdt:/id", "/bin/sh"}) {
		const QString scheme = QUrl(url).scheme();
		AssetItem asset;
		asset.url = url;
		QDesktopServices::setUrlHandler(scheme, &collector, "open");
		window->showPreview(asset);
		QDesktopServices::unsetUrlHandler(scheme);
	}
	EXPECT_THAT(collector.opened, ElementsAre("https://site/a.doc"));
}

class Player : public Preview {
protected:
	QDialog &play(const AssetItem &asset)
	{
		window->showPreview(asset);
		if (!waitUntil([&] { return childWindow(asset.baseName()) != nullptr; }))
			throw std::runtime_error("No player: " + status().toStdString());
		return *childWindow(asset.baseName());
	}

	// Null unless one is alive.
	static OBSSource playerSource()
	{
		OBSSource found;
		const auto find = [](void *result, obs_source_t *source) {
			if (obs_source_get_name(source) == QString("asset_preview_player"))
				*static_cast<OBSSource *>(result) = source;
			return true;
		};
		obs_enum_all_sources(find, &found);
		return found;
	}

	[[nodiscard]] static bool waitForText(const QWidget &player, const QString &text)
	{
		return waitUntil([&] { return labelTexts(player).contains(text); });
	}

	void apply(const QDialog &player)
	{
		dialogs.expect("显示/隐藏快捷键设置", &QDialog::reject);
		findButton(player, "应用")->click();
		ASSERT_TRUE(waitForStatus("已添加到OBS"));
	}
};

TEST(PlayerGeometry, FitsTheVideoIntoTheDisplay)
{
	EXPECT_EQ(fitCentred({1920, 1080}, {640, 480}), QRect(0, 60, 640, 360));
	EXPECT_EQ(fitCentred({1080, 1920}, {640, 480}), QRect(185, 0, 270, 480));
}

TEST_F(Player, PausesSeeksAndIsOnlyMonitored)
{
	const QDialog &player = play(serveAsset("long.mp4", "video", makeMedia("mp4", "32x18", 125)));
	ASSERT_TRUE(waitForText(player, "02:05"));
	EXPECT_EQ(obs_source_get_monitoring_type(playerSource()), OBS_MONITORING_TYPE_MONITOR_ONLY);
	EXPECT_THAT(itemNames(scene), IsEmpty());

	QSlider *seek = player.findChildren<QSlider *>().first();
	QSlider *volume = player.findChildren<QSlider *>().last();
	volume->setValue(25);
	EXPECT_EQ(obs_source_get_volume(playerSource()), 0.25F);

	seek->setSliderDown(true);
	seek->setValue(800);
	runEventsFor(1100ms);
	EXPECT_EQ(seek->value(), 800);
	EXPECT_LT(obs_source_media_get_time(playerSource()), 90'000);
	seek->setSliderDown(false);
	EXPECT_TRUE(waitUntil([&] { return !labelTexts(player).filter("01:4").isEmpty(); }));

	findButton(player, "暂停")->click();
	EXPECT_TRUE(waitUntil([] { return obs_source_media_get_state(playerSource()) == OBS_MEDIA_STATE_PAUSED; }));
	findButton(player, "播放")->click();
	EXPECT_TRUE(waitUntil([] { return obs_source_media_get_state(playerSource()) == OBS_MEDIA_STATE_PLAYING; }));

	findButton(player, "关闭")->click();
	EXPECT_TRUE(waitUntil([] { return !playerSource(); }));
}

TEST_F(Player, ReplaysTheFileThatApplyHasMoved)
{
	const AssetItem asset = serveAsset("clip.mp4", "视频", makeMedia("mp4", "32x18", 2));
	QDialog &player = play(asset);
	const QAbstractButton *pause = findButton(player, "暂停");
	apply(player);
	EXPECT_THAT(filesBelow(downloads), ElementsAre("视频/clip.mp4"));
	EXPECT_FALSE(QFile::exists(previewCacheDir() + "/clip.mp4"));

	ASSERT_TRUE(waitUntil([pause] { return pause->text() == "重播"; }));
	findButton(player, "重播")->click();
	EXPECT_TRUE(waitUntil([] { return obs_source_get_width(playerSource()) == 32; }));

	delete &player;
	play(asset);
	EXPECT_EQ(server.requests("/served/").size(), 1);
}

TEST_F(Player, AppliesTheAssetAndNotItsTrailer)
{
	const QByteArray film = makeMedia("mp4", "64x36");
	AssetItem asset = serveAsset("film.mp4", "video", film);
	asset.previewUrl = server.serve("/trailer.MP4", makeMedia("mp4", "32x18")) + "?x=1";
	apply(play(asset));
	EXPECT_THAT(filesBelow(downloads), ElementsAre("视频/film.mp4"));
	EXPECT_TRUE(contentsOf(downloads + "/视频/film.mp4") == film);
}

// A config pack is code. Its player's "应用" takes the road of a download, which checks where code comes from and
// never takes it from the preview cache, which any address and redirect may fill.
TEST_F(Player, AppliesCodeOnlyByTheRoadOfADownload)
{
	const QByteArray video = makeMedia("mp4", "32x18");
	AssetItem pack = serveAsset("明文包.mp4", "配置", video);
	pack.url.replace("127.0.0.1", "2130706433"); // Plain http from elsewhere than this machine, by its text.
	pack.previewUrl = pack.url;
	findButton(play(pack), "应用")->click();
	EXPECT_EQ(status(), "下载失败：配置包只能通过 https 下载");
	EXPECT_TRUE(statusIsError());
	EXPECT_THAT(filesBelow(downloads), IsEmpty());
	EXPECT_THAT(itemNames(scene), IsEmpty());

	AssetItem local = serveAsset("本机包.mp4", "配置", video);
	local.previewUrl = local.url;
	QDialog &player = play(local);
	server.serve("/served/本机包.mp4", "fetched again");
	findButton(player, "应用")->click();
	ASSERT_TRUE(waitForStatus("本机包 导入OBS失败"));
	EXPECT_EQ(contentsOf(downloads + "/配置/本机包.mp4"), "fetched again");
	EXPECT_EQ(contentsOf(previewCacheDir() + "/本机包.mp4"), video);
}

TEST_F(Player, TheLibraryMayCloseWhileApplyAsksForAKey)
{
	QDialog &player = play(serveAsset("关闭.mp4", "video", makeMedia("mp4", "32x18")));
	dialogs.expect("显示/隐藏快捷键设置", [this](QDialog &) { delete window; });
	findButton(player, "应用")->click();
	// The file is looked at on a worker before the key is asked for.
	EXPECT_TRUE(waitUntil([this] { return !window; }));
}

TEST_F(Player, CachesNothingOfAFailedDownload)
{
	server.override("/served/", {{"cut_off_at", 3}});
	window->showPreview(serveAsset("cut.mp4", "video", "a video"));
	ASSERT_TRUE(waitForStatus("视频下载失败: "));
	EXPECT_THAT(filesBelow(previewCacheDir()), IsEmpty());
	EXPECT_FALSE(childWindow("cut"));
}

TEST_F(Player, GoesWithTheLibraryWhilePlaying)
{
	const QDialog &player = play(serveAsset("going.mp4", "video", makeMedia("mp4", "32x18", 60)));
	ASSERT_TRUE(waitUntil([&player] {
		return player.findChild<OBSQTDisplay *>()->obsDisplay() && obs_source_get_width(playerSource()) == 32;
	}));
	waitForFrames(2);
	window->close();
	EXPECT_TRUE(waitUntil([this] { return !window && !playerSource(); }));
}

} // namespace
} // namespace quelvar::test

#include "preview-test.moc"
