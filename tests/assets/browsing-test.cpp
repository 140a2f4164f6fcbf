/*
 * Tests the asset library window and its settings against a local test server whose replies can be
 * replaced. A test sets the replies, opens the window, presses buttons by their text, and then
 * checks both what is shown and which requests arrived. An override applies to requests that
 * contain its text, and an empty one brings the usual reply back. Modal dialogs need their
 * expectations queued before the click, because the click returns only after the dialog has
 * closed.
 */
#include "assets/library-test.hpp"
#include "common/module-folders.hpp"

#include <QComboBox>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QSlider>

namespace quelvar::test {
namespace {

using testing::Contains;
using testing::ElementsAre;

class Browsing : public LibraryTest {
protected:
	// Clicks and then waits until the page has loaded. Tests that look at the window while it
	// loads, or that delete it, call click() themselves. A failed ASSERT leaves only this helper,
	// so the test goes on with the failure recorded.
	void press(const QString &text)
	{
		findButton(*window, text)->click();
		ASSERT_TRUE(waitForPage());
	}

	bool isEnabled(const QString &text) const { return findButton(*window, text)->isEnabled(); }
	bool isChecked(const QString &text) const { return findButton(*window, text)->isChecked(); }
	QLineEdit *searchField() const { return window->findChild<QLineEdit *>(); }
	// Needs at least one earlier page request, as last() must not be called on an empty list.
	QJsonValue lastPageQuery(const char *key) const { return server.requests("?page=").last().value("query")[key]; }

	// So that it is known which categories are protected.
	void openWithFeatures(const QString &features)
	{
		serveFeatures(features);
		open();
		// The hidden 配置 button is the sign that the feature reply has arrived. The features passed
		// in must therefore disable featureConfig, or this wait runs out.
		ASSERT_TRUE(waitUntil([this] { return findButton(*window, "配置")->isHidden(); }));
	}

	void serveFeatures(const QString &features) const
	{
		// The text is the inside of a JSON object, without braces of its own.
		server.override("getFeatureSettings", {{"body", R"({"success": true, )" + features + "}"}});
	}
};

TEST_F(Browsing, PagesThroughACategory)
{
	open();
	EXPECT_EQ(server.requests("?page=").value(0)["target"], "/bucket-config.php?page=1&pageSize=12&category=hot");
	EXPECT_EQ(cards().size(), 12);
	EXPECT_FALSE(isEnabled("上一页"));
	const QStringList firstPage = cardNames();

	press("下一页");
	// With 12 cards to a page, two pages mean that the category holds 13 to 24 assets.
	EXPECT_THAT(labelTexts(*window), Contains("第 2 / 2 页"));
	EXPECT_THAT(cardNames(), testing::Not(Contains(firstPage.first())));
	EXPECT_TRUE(isEnabled("上一页"));
	EXPECT_FALSE(isEnabled("下一页"));

	press("视频");
	// A new category starts at page 1, though page 2 was open before.
	EXPECT_EQ(lastPageQuery("page"), "1");
	EXPECT_EQ(status(), "共 5 个素材");
}

TEST_F(Browsing, SendsOneSearchForQuickTypingAndIgnoresEnter)
{
	open();
	press("图片");
	searchField()->setText("a");
	// No events run between the two texts, so only this one may be sent. The outer spaces must go,
	// and the rest must arrive whole: a bare & would start another parameter, a bare # would end
	// the query, and %1 would be filled in by a later arg().
	searchField()->setText(" a&b #%1 ");
	QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
	// Enter goes straight to the field. The single request counted below shows that it starts no
	// search of its own.
	QCoreApplication::sendEvent(searchField(), &enter);

	ASSERT_TRUE(waitForStatus("共 0 个素材"));
	EXPECT_EQ(server.requests("search=").size(), 1);
	EXPECT_EQ(lastPageQuery("search"), "a&b #%1");
	EXPECT_EQ(lastPageQuery("category"), "image");
}

TEST_F(Browsing, ShowsOnlyTheLatestOfTheSearchesMadeWhileLoading)
{
	open();
	server.override("category=image", {{"delay", 4}});
	// A search in this category matches category=image too, so it gets an override without the
	// delay.
	server.override("search=", {{"delay", 0}});
	// A plain click, because press() would wait for the very page that has to be still loading.
	findButton(*window, "图片")->click();
	EXPECT_FALSE(isEnabled("刷新") || isEnabled("视频") || isEnabled("下一页"));

	searchField()->setText("樱花");
	// Gives the first search time to become due while the page is on its way. Only the later text
	// may be requested once the page is there.
	runEventsFor(600ms);
	searchField()->setText("星空");
	ASSERT_TRUE(waitForPage());
	EXPECT_THAT(cardNames(), ElementsAre("星空夜色.png"));
	EXPECT_EQ(server.requests("search=").size(), 1);
}

TEST_F(Browsing, KeepsItsCardsWhenTheServerIsBroken)
{
	open();
	// Each reply fails in its own way: an error status, a body cut short, no JSON, JSON that is
	// not an object, a success that is text instead of true, and a transfer that stalls.
	const std::pair<QJsonObject, const char *> cases[] = {
		{{{"status", 404}}, "加载失败：HTTP 404"},
		{{{"cut_off_at", 20}}, "加载失败：WinHttpReadData 失败"},
		{{{"body", "<html>"}}, "服务器返回错误"},
		{{{"body", "[true]"}}, "服务器返回错误"},
		{{{"body", R"({"success": "true"})"}}, "服务器返回错误"},
		{{{"stall_at", 20}}, "加载失败：WinHttpReadData 失败"},
	};
	for (const auto &[answer, message] : cases) {
		// This matches the feature request as well as the page, which is why the log is checked
		// for failures of the feature settings below.
		server.override(".php", answer);
		press("刷新");
		EXPECT_THAT(status(), HasText(message));
		EXPECT_TRUE(statusIsError());
		// The cards and the page buttons of the last good reply must outlast each failure.
		EXPECT_EQ(cards().size(), 12);
		EXPECT_TRUE(isEnabled("下一页"));
	}
	EXPECT_TRUE(log.contains("warning: [素材库] 获取分类权限设置失败: HTTP 404"));
	EXPECT_TRUE(log.contains("warning: [素材库] 分类权限设置返回错误"));

	server.override(".php", {});
	press("刷新");
	EXPECT_FALSE(statusIsError());
}

TEST_F(Browsing, ShowsOddItemsAsPlainCards)
{
	// Four entries make three cards, since the plain string is dropped. The others have markup in
	// their texts, a number for a name, no name at all or texts of 100000 characters.
	serveItems(
		{QJsonObject{{"id", 2}, {"name", "<b>粗.png"}, {"type", "<i>"}, {"thumbnailUrl", server.url("/none")}},
		 QJsonObject{{"id", 1}, {"name", 5}, {"type", "图片"}, {"thumbnailUrl", server.serve("/bad", "?")}},
		 "not an object",
		 QJsonObject{{"type", QString(100000, u'类')}, {"sizeFormatted", QString(100000, '9')}}});
	open();
	// The thumbnails finish later than the page, so wait until no card says that it is loading.
	ASSERT_TRUE(waitUntil([this] { return !labelTexts(*window).contains("加载中..."); }));

	ASSERT_EQ(cards().size(), 3);
	EXPECT_THAT(labelTexts(*cards()[0]), testing::UnorderedElementsAre("无预览", "<b>粗", "<i>"));
	EXPECT_THAT(labelTexts(*cards()[1]), testing::UnorderedElementsAre("无预览", "图片"));
	// The limit is 300 characters and the two of “……”, as in ShowsTheStartOfALongRefusal.
	for (const QString &text : labelTexts(*cards()[2]))
		EXPECT_LE(text.size(), 302);
	for (const QLabel *label : window->findChildren<QLabel *>()) {
		EXPECT_EQ(label->textFormat(), Qt::PlainText);
		// A tool tip has no plain-text setting and guesses from its text, so raw tags in it could
		// be rendered.
		EXPECT_FALSE(label->toolTip().contains("<b>"));
	}
}

TEST_F(Browsing, TakesNoMoreThanAPageAndKeepsNoPageCountOfAnotherListing)
{
	QJsonArray items;
	for (int index = 0; index < 3000; ++index)
		items.append(QJsonObject{{"id", index}, {"name", QString("%1.png").arg(index)}});
	// The reply has 3000 items where 12 were asked for, and a negative page count, which must be
	// shown as one page.
	serveItems(items, {{"totalPages", -5}});
	open();
	EXPECT_EQ(cards().size(), 12);
	// The first twelve have the ids 0 to 11, and the highest id is shown first.
	EXPECT_EQ(cardNames().first(), "11.png") << "the first twelve of the reply, in order";
	EXPECT_THAT(labelTexts(*window), Contains("第 1 / 1 页"));

	server.override("?page=", {});
	press("刷新");
	EXPECT_THAT(labelTexts(*window), Contains("第 1 / 2 页"));
	// The failed reply brings no page count, and the 2 of the listing before it must not be taken
	// over.
	server.override("category=video", {{"status", 500}});
	press("视频");
	EXPECT_THAT(labelTexts(*window), Contains("第 1 / 1 页"));
	EXPECT_FALSE(isEnabled("下一页"));

	press("热门");
	// Here the failure is within one listing, so its known count of 2 still holds.
	server.override("page=2", {{"status", 500}});
	press("下一页");
	EXPECT_THAT(labelTexts(*window), Contains("第 2 / 2 页")) << "the count of the same listing stays";
}

TEST_F(Browsing, ReadsALargePageAwayFromTheWindows)
{
	open();
	QByteArray page = R"({"success": true, "items": [)";
	// 60 << 20 is 62914560 bytes, or 60 MiB. Each item ends in a comma, so the closing {} is
	// needed to keep the JSON valid.
	while (page.size() < 60 << 20)
		page += R"({"id": 1, "name": "abcdefgh.png", "type": "image", "url": "http://x/y", "size": 1000},)";
	server.override("?page=", {{"body", QString::fromUtf8(page + "{}]}")}});

	qint64 longestPause = 0;
	QElapsedTimer sinceTick;
	QTimer ticker;
	// The ticker is due every 10 ms on the GUI thread. If that thread is blocked, the next tick
	// comes late, and restart() returns the whole gap.
	ticker.callOnTimeout([&] { longestPause = std::max(longestPause, sinceTick.restart()); });
	ticker.start(10);
	sinceTick.start();
	press("刷新");
	EXPECT_EQ(cards().size(), 12);
	EXPECT_LT(longestPause, 1000);
}

TEST_F(Browsing, FetchesFourThumbnailsAtATimeAndClosesMeanwhile)
{
	// Each thumbnail stops after its first byte, so the first four downloads never finish and keep
	// their places.
	server.override("/thumbnails/", {{"body", "stalled"}, {"stall_at", 1}});
	open();
	ASSERT_TRUE(waitUntil([this] { return server.requests("/thumbnails/").size() >= 4; }));
	press("下一页");
	window->close();
	// The pointer becomes null by itself when the window is deleted, which must not have to wait
	// for the stalled downloads.
	ASSERT_TRUE(waitUntil([this] { return !window; }));

	const QList<QJsonObject> requests = server.requests("/thumbnails/");
	// Neither the other cards nor the second page may have caused a fifth request.
	EXPECT_EQ(requests.size(), 4);
	EXPECT_EQ(requests.first().value("headers")["referer"], server.url("/"));
}

TEST_F(Browsing, EntersAProtectedCategoryOnlyWithItsPassword)
{
	openWithFeatures(R"("featureConfig": {"enabled": false}, "featureFilter": {"requirePassword": true})");
	// True when the window is back at 热门 and no page of the protected category was requested. An
	// empty message means that no box is expected after the input.
	const auto isRefused = [this](const QString &password, const QString &message) {
		dialogs.expectInput("滤镜访问验证", password);
		if (!message.isEmpty())
			dialogs.expectBox("验证失败", message);
		press("滤镜");
		return isChecked("热门") && server.requests("category=filter").isEmpty();
	};
	// An empty password is refused without a message.
	EXPECT_TRUE(isRefused("", ""));
	// The box shows the server's own message. The password has characters that must be escaped to
	// arrive whole, which the next check confirms.
	EXPECT_TRUE(isRefused("a&b #", "演示密码"));
	EXPECT_EQ(server.requests("password=").last().value("query")["password"], "a&b #");
	// A reply that cannot be read counts as a wrong password, while an error status is reported as
	// a network failure.
	server.override("password=", {{"body", "<html>"}});
	EXPECT_TRUE(isRefused("123456", "密码错误"));
	server.override("password=", {{"status", 500}});
	EXPECT_TRUE(isRefused("123456", "网络请求失败，请稍后重试。"));

	server.override("password=", {});
	EXPECT_FALSE(isRefused("123456", ""));
	press("热门");
	// No input is expected this time, because a password that was accepted once is not asked for
	// again.
	press("滤镜");
	EXPECT_EQ(status(), "共 3 个素材");
}

// The check waits on the GUI thread, where each byte of a trickle would reset the time-outs.
TEST_F(Browsing, ASlowPasswordCheckHoldsTheWindowsOnlyAFewSeconds)
{
	openWithFeatures(R"("featureConfig": {"enabled": false}, "featureFilter": {"requirePassword": true})");
	server.override("password=", {{"trickle", 1}});
	dialogs.expectInput("滤镜访问验证", "123456");
	dialogs.expectBox("验证失败", "网络请求失败，请稍后重试。\n\n服务器在 5 秒内没有响应");
	QElapsedTimer timer;
	timer.start();
	press("滤镜");
	// The check gives up after 5 seconds, and the limit of 8 leaves room for a slow machine.
	EXPECT_LT(timer.elapsed(), 8000);
	EXPECT_TRUE(isChecked("热门"));
}

TEST_F(Browsing, SendsThePasswordOnlyOverHttpsOrToThisMachine)
{
	// The same stand-in, by an address that the rule does not take for this machine.
	const QString file = moduleFolders().config + "/services.ini";
	putFile(file, QString(contentsOf(file))
			      .replace(QRegularExpression("ConfigServer=.*"),
				       "ConfigServer=" + server.url().replace("127.0.0.1", "[::ffff:127.0.0.1]"))
			      .toUtf8());
	openWithFeatures(R"("featureConfig": {"enabled": false}, "featureFilter": {"requirePassword": true})");
	// Only the box is expected, with no input before it: the refusal comes before the user is
	// asked for a password, and nothing is sent.
	dialogs.expectBox("验证失败", "配置服务地址必须使用 https（本机地址除外），否则密码会以明文发送");
	press("滤镜");
	EXPECT_TRUE(isChecked("热门"));
	EXPECT_TRUE(server.requests("password=").isEmpty());
}

TEST_F(Browsing, ShowsTheStartOfALongRefusal)
{
	openWithFeatures(R"("featureConfig": {"enabled": false}, "featureFilter": {"requirePassword": true})");
	const QString refusal = QString("拒").repeated(100000);
	server.override("password=", {{"body", QString(R"({"message": "%1"})").arg(refusal)}});
	dialogs.expectInput("滤镜访问验证", "123456");
	// The handler has to close the box itself, or the click would not return. The cast to a
	// reference throws if the dialog is not a message box.
	dialogs.expect("验证失败", [](QDialog &box) {
		EXPECT_EQ(dynamic_cast<QMessageBox &>(box).text(), QString("拒").repeated(300) + "……");
		box.accept();
	});
	press("滤镜");
}

TEST_F(Browsing, LeavesACategoryThatBecomesProtected)
{
	open();
	press("配置");
	// The category is open already when it becomes protected. The refresh brings the new features,
	// and the window must go back to 热门 by itself.
	serveFeatures(R"("featureConfig": {"requirePassword": true})");
	press("刷新");
	ASSERT_TRUE(waitUntil([this] { return isChecked("热门") && cards().size() == 12; }));
	// The reply names only featureConfig, and a category that it leaves out stays visible.
	EXPECT_FALSE(findButton(*window, "滤镜")->isHidden());
}

TEST_F(Browsing, SurvivesBeingDeletedUnderItsDialogs)
{
	for (const auto &[button, title] : {std::pair("滤镜", "滤镜访问验证"), std::pair("设置", "素材库设置")}) {
		openWithFeatures(R"("featureConfig": {"enabled": false}, "featureFilter": {"requirePassword": true})");
		// Deletes the window from inside the dialog's own event loop, so the code after the dialog
		// must not touch the window any more.
		dialogs.expect(title, [this](QDialog &) { delete window; });
		findButton(*window, button)->click();
		EXPECT_FALSE(window);
	}
}

// A laptop's screen of 1366 pixels at 150 % leaves 911 for the window and its frame.
TEST_F(Browsing, TheTopRowWrapsWhereTheWindowIsNarrow)
{
	open();
	const auto *cards = window->findChild<QScrollArea *>();
	QList<QWidget *> topRow = {searchField()};
	for (const char *text :
	     {"热门", "视频", "图片", "礼物", "字体", "配置", "插件", "滤镜", "工具", "刷新", "设置"})
		topRow.append(findButton(*window, text));
	// Counts the lines by the different heights of the widgets' centres. On the way it checks that
	// each widget lies inside the window, is no narrower than its minimum hint, and overlaps
	// neither the cards nor another widget of the row.
	const auto linesOfTheRow = [&] {
		QSet<int> lines;
		for (int index = 0; index < topRow.size(); ++index) {
			const QRect place(topRow[index]->mapTo(window, QPoint()), topRow[index]->size());
			EXPECT_TRUE(window->rect().contains(place)) << index;
			EXPECT_GE(place.width(), topRow[index]->minimumSizeHint().width()) << index;
			EXPECT_FALSE(place.intersects(cards->geometry())) << index;
			// Starting at index + 1 compares each pair once and no widget with itself.
			for (QWidget *other : topRow.mid(index + 1))
				EXPECT_FALSE(place.intersects({other->mapTo(window, QPoint()), other->size()}))
					<< index;
			lines.insert(place.center().y());
		}
		return lines.size();
	};

	for (const auto &[width, lines] : {std::pair(1200, 1), std::pair(900, 2)}) {
		window->resize(width, window->height());
		// A resize may take effect later, so wait for the width before measuring.
		EXPECT_TRUE(waitUntil([&, width = width] { return window->width() == width; })) << width;
		EXPECT_EQ(linesOfTheRow(), lines) << width;
	}
}

using LibrarySettingsTest = LibraryTest;

TEST_F(LibrarySettingsTest, StoresTheDefaultsOnlyOnTheFirstRun)
{
	// Without these keys the store looks as it does on a first run. Loading must then also write
	// the defaults, which is what savedSetting checks.
	for (const char *key : {"MediaSource_Looping", "MediaSource_Volume", "MediaSource_StretchToScreen",
				"MediaSource_MonitoringType", "DownloadBaseDir"})
		config_remove_value(config, "Quelvar", key);
	EXPECT_EQ(loadLibrarySettings().downloadBaseDir, "");
	EXPECT_EQ(savedSetting("MediaSource_Volume"), "40");
	EXPECT_EQ(savedSetting("MediaSource_StretchToScreen"), "true");
	EXPECT_TRUE(log.contains("首次运行，使用默认配置"));
}

// Each value that cannot be read takes its own default, and costs nothing else.
TEST_F(LibrarySettingsTest, ABadValueTakesItsOwnDefault)
{
	// Each value differs from its default, which is not looping, volume 40, stretched and
	// monitoring type 0. A fallback in one field therefore shows, and so would a change to any
	// other.
	saveMediaSourceSettings(
		{{.looping = true, .volume = 55, .stretchToScreen = false, .monitoringType = 2}, downloads});
	// A volume of 250 or -1 is out of range and gives 40, but 0 is valid and stays. For
	// stretching, "0" reads as false, while "abc" and an empty value give the default true.
	const struct {
		const char *key;
		const char *value;
		MediaDefaults expected;
	} cases[] = {
		{"MediaSource_Volume", "", {true, 40, false, 2}},
		{"MediaSource_Volume", "abc", {true, 40, false, 2}},
		{"MediaSource_Volume", "250", {true, 40, false, 2}},
		{"MediaSource_Volume", "-1", {true, 40, false, 2}},
		{"MediaSource_Volume", "0", {true, 0, false, 2}},
		{"MediaSource_Looping", "", {false, 55, false, 2}},
		{"MediaSource_StretchToScreen", "", {true, 55, true, 2}},
		{"MediaSource_StretchToScreen", "abc", {true, 55, true, 2}},
		{"MediaSource_StretchToScreen", "0", {true, 55, false, 2}},
		{"MediaSource_MonitoringType", "x", {true, 55, false, 0}},
		{"MediaSource_MonitoringType", "7", {true, 55, false, 0}},
	};
	for (const auto &[key, value, expected] : cases) {
		// Put back at the end of the round, so that each case has one bad value only.
		const QString stored = savedSetting(key);
		config_set_string(config, "Quelvar", key, value);
		const LibrarySettings read = loadLibrarySettings();
		EXPECT_THAT(read.media, testing::FieldsAre(expected.looping, expected.volume, expected.stretchToScreen,
							   expected.monitoringType))
			<< key << "=" << value;
		EXPECT_EQ(read.downloadBaseDir, downloads) << key << "=" << value;
		config_set_string(config, "Quelvar", key, qUtf8Printable(stored));
	}
	// A bad value must not pass for a first run, which would overwrite the settings that are still
	// good.
	EXPECT_FALSE(log.contains("首次运行"));
	EXPECT_EQ(savedSetting("DownloadBaseDir"), downloads);
	EXPECT_EQ(savedSetting("MediaSource_Looping"), "true");
}

TEST_F(LibrarySettingsTest, TakeEffectOnlyWhenConfirmed)
{
	open();
	// Restoring the defaults first gives the clicks a known start: looping goes from off to on and
	// stretching from on to off. It also empties the download folder.
	const auto editAndPress = [this](const QString &button) {
		dialogs.expect("素材库设置", [button](QDialog &dialog) {
			findButton(dialog, "恢复默认")->click();
			findButton(dialog, "循环播放")->click();
			findButton(dialog, "拉伸至全屏")->click();
			dialog.findChild<QSlider *>()->setValue(55);
			dialog.findChild<QComboBox *>()->setCurrentText("监听并输出");
			findButton(dialog, button)->click();
		});
		findButton(*window, "设置")->click();
	};

	// Cancelling must leave both the open window and the store as they were.
	editAndPress("取消");
	EXPECT_EQ(window->downloadDirFor("流光字"), downloads + "/流光字");
	EXPECT_EQ(savedSetting("MediaSource_Volume"), "40");

	editAndPress("确定");
	// An empty folder stands for the default root, and a type that is not known goes to 其他. The
	// open window uses both at once.
	EXPECT_EQ(window->downloadDirFor("xyz"), defaultDownloadRoot() + "/其他");
	const LibrarySettings stored = loadLibrarySettings();
	EXPECT_EQ(stored.downloadBaseDir, "");
	EXPECT_THAT(stored.media, testing::FieldsAre(true, 55, false, 2));
}

} // namespace
} // namespace quelvar::test
