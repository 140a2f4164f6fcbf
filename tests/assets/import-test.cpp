/*
 * Follows an asset from the test server through the download and the check of the file into the
 * OBS scene, as a picture, a video with hotkeys or a LUT filter on a capture. The Import fixture
 * starts downloads on the window and reads the verdict from its status line, and the Hotkey and
 * Lut fixtures build on it. Dialogs open in the middle of an import, so their answers are queued
 * with dialogs before it starts. A successful import is reported to the server as action=download,
 * and the tests of failures check that no such request was made.
 */
#include "assets/hotkey/item-hotkeys.hpp"
#include "assets/import/asset-files.hpp"
#include "assets/import/lut-file.hpp"
#include "assets/library-test.hpp"
#include "common/scene.hpp"

#include <QDir>
#include <QDoubleSpinBox>
#include <QInputDialog>
#include <QLineEdit>
#include <QMouseEvent>
#include <QProgressBar>
#include <QSlider>

#include <poll.h>
#include <unistd.h>

namespace quelvar::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// The tests tell the dialogs apart by these titles when they queue the answers.
constexpr const char *hotkeyTitle = "显示/隐藏快捷键设置";
constexpr const char *chooserTitle = "选择要应用滤镜的源";

// A raw pointer passed here becomes a temporary holder that releases it after the call, so it must
// be a reference that the caller owns, such as the result of obs_get_source_by_name.
OBSDataAutoRelease settingsOf(const OBSSourceAutoRelease &source)
{
	return obs_source_get_settings(source);
}

// Whoever writes to a file below the folder writes to the descriptor from now on. False when none is open.
bool redirectOpenFile(const QString &folder, int descriptor)
{
	// Each link here is named after a descriptor number and points to the open file's path. dup2
	// swaps what lies behind that number, so the code that holds it goes on writing without
	// noticing.
	for (const QFileInfo &link : QDir("/proc/self/fd").entryInfoList(QDir::Files)) {
		if (link.symLinkTarget().startsWith(folder))
			return dup2(descriptor, link.fileName().toInt()) >= 0;
	}
	return false;
}

class Import : public LibraryTest {
protected:
	void SetUp() override
	{
		LibraryTest::SetUp();
		// The list is empty because nearly all tests hand their asset straight to
		// downloadAndImport and need no cards.
		serveItems({});
		open();
	}

	// Returns the status line's verdict.
	QString import(const AssetItem &asset)
	{
		// The window may be deleted while the import runs, for example from within a dialog. The
		// wait therefore ends when the window is gone too, and the result is then an empty string.
		window->downloadAndImport(asset);
		EXPECT_TRUE(waitUntil([this] { return !window || !status().startsWith("正在下载"); }));
		return window ? status() : QString();
	}

	QString fileOf(const char *sourceName, const char *key) const
	{
		// The text belongs to the settings, which a temporary holds. The returned QString is made
		// before that temporary goes.
		return obs_data_get_string(settingsOf(obs_get_source_by_name(sourceName)), key);
	}
};

TEST_F(Import, DownloadsAPictureOnceAndCountsEachImport)
{
	const QByteArray picture = makeMedia("png", "8x8");
	// The "%1" in the name must come through unchanged in the file name, the source name and the
	// status, which would fail if the name were used as a pattern for arg().
	const AssetItem asset = serveAsset("花 %1.png", "礼物", picture);
	EXPECT_EQ(import(asset), "花 %1 已添加到OBS");
	EXPECT_EQ(import(asset), "花 %1 已添加到OBS");

	EXPECT_THAT(itemNames(scene), ElementsAre("花 %1", "花 %1_1"));
	EXPECT_EQ(fileOf("花 %1_1", "file"), downloads + "/礼物/花 %1.png");
	EXPECT_TRUE(contentsOf(downloads + "/礼物/花 %1.png") == picture);
	// The second import takes the file from disk, so there is one download, while each of the two
	// imports is counted.
	ASSERT_EQ(server.requests("/served/").size(), 1);
	EXPECT_EQ(server.requests("/served/").first().value("headers")["referer"], server.url("/"));
	// The count reaches the server on its own time and may come after the status has changed, so
	// it has to be waited for.
	ASSERT_TRUE(waitUntil([this] { return server.requests("action=download").size() == 2; }));
	EXPECT_EQ(server.requests("action=download").first().value("query")["key"], asset.key);
}

TEST_F(Import, GivesAVideoTheMediaDefaults)
{
	saveMediaSourceSettings(
		{{.looping = true, .volume = 25, .stretchToScreen = true, .monitoringType = 2}, downloads});
	// The window from SetUp was opened before these defaults were saved, so it is opened anew.
	open();
	// Importing a video asks for a hotkey. Rejecting the dialog skips that and the import still
	// succeeds.
	dialogs.expect(hotkeyTitle, &QDialog::reject);
	EXPECT_EQ(import(serveAsset("片头.mp4", "video", makeMedia("mp4", "32x18"))), "片头 已添加到OBS");

	const OBSSourceAutoRelease source = obs_get_source_by_name("片头");
	EXPECT_EQ(fileOf("片头", "local_file"), downloads + "/视频/片头.mp4");
	EXPECT_TRUE(obs_data_get_bool(settingsOf(obs_source_get_ref(source)), "looping"));
	// 25 percent is 0.25, which a float holds exactly, so the comparison needs no tolerance.
	EXPECT_EQ(obs_source_get_volume(source), 0.25F);
	EXPECT_EQ(obs_source_get_monitoring_type(source), OBS_MONITORING_TYPE_MONITOR_AND_OUTPUT);

	obs_sceneitem_t *item = obs_scene_find_source(scene, "片头");
	vec2 bounds;
	obs_sceneitem_get_bounds(item, &bounds);
	EXPECT_EQ(obs_sceneitem_get_bounds_type(item), OBS_BOUNDS_STRETCH);
	// The video is 32 by 18, so bounds as large as the canvas can come only from the stretch
	// setting.
	EXPECT_EQ(QSizeF(bounds.x, bounds.y), QSizeF(canvasWidth, canvasHeight));
}

TEST_F(Import, LeavesNothingOfAFailedDownload)
{
	const AssetItem asset = serveAsset("a.png", "image", QByteArray(100'000, 'x'));
	// An error status, a transfer that breaks off after 5,000 of 100,000 bytes, and a success with
	// an empty body. The last two leave or could leave a file behind.
	const std::pair<QJsonObject, const char *> cases[] = {
		{{{"status", 404}}, "下载失败：HTTP 404"},
		{{{"cut_off_at", 5000}}, "下载失败：WinHttpReadData 失败"},
		{{{"body", ""}}, "下载失败：下载的文件为空"},
	};
	for (const auto &[answer, message] : cases) {
		server.override("/served/", answer);
		EXPECT_THAT(import(asset), HasText(message));
		EXPECT_TRUE(statusIsError());
		EXPECT_TRUE(window->findChild<QProgressBar *>()->isHidden());
	}
	EXPECT_THAT(filesBelow(downloads), IsEmpty());
	EXPECT_THAT(itemNames(scene), IsEmpty());
	EXPECT_THAT(server.requests("action=download"), IsEmpty());
}

TEST_F(Import, ReportsWhatCannotBeImported)
{
	EXPECT_EQ(import(serveAsset("a.txt", "", "text")), "a 导入OBS失败");
	// The picture itself is good here. The frontend cannot name a scene, so the import fails after
	// the download and must not be counted.
	api.get_current_scene = nullptr;
	setFrontend(api);
	EXPECT_EQ(import(serveAsset("b.png", "image", makeMedia("png", "8x8"))), "b 导入OBS失败");
	EXPECT_TRUE(log.contains("error: [素材库] 无法获取当前场景"));
	EXPECT_THAT(server.requests("action=download"), IsEmpty());
}

TEST_F(Import, KeepsTwoDownloadsOfAClimbingNameWholeAndInTheirFolder)
{
	// A picture is read up to its end, whatever follows.
	const QByteArray contents = makeMedia("png", "8x8") + QByteArray("0123456789").repeated(1'000'000);
	AssetItem asset = serveAsset("a.png", "image", contents);
	// The name changes only after the asset is served, so the address stays plain while the name
	// climbs with both kinds of separator. Only "a.png" may be left of it.
	asset.name = "../..\\a.png";
	window->downloadAndImport(asset);
	// The second download starts without waiting for the first and has the same target. Ten
	// million bytes behind the picture keep both at work for a while, so mixed or truncated
	// writing would show in the comparison below.
	window->downloadAndImport(asset);

	ASSERT_TRUE(waitUntil([this] { return itemNames(scene).size() == 2; }));
	// There is one file for both downloads, with no partial file beside it and nothing above the
	// folder.
	EXPECT_THAT(filesBelow(folder.path()), ElementsAre("global.ini", "下载/图片/a.png"));
	EXPECT_TRUE(contentsOf(downloads + "/图片/a.png") == contents);
}

TEST_F(Import, TakesAPreviewedFileButNeverATrailer)
{
	const QByteArray picture = makeMedia("png", "8x8");
	// The bytes behind the picture tell which copy was used without spoiling the image.
	putFile(previewCacheDir() + "/seen.png", picture + "cached");
	// An asset may itself be called "other_preview.png", the name under which the cache keeps the
	// trailer of another asset. Taking the cached file would import the wrong contents.
	putFile(previewCacheDir() + "/other_preview.png", picture + "another asset's trailer");
	import(serveAsset("seen.png", "image", picture + "served"));
	import(serveAsset("other_preview.png", "image", picture + "served"));

	EXPECT_TRUE(contentsOf(downloads + "/图片/seen.png").endsWith("cached"));
	EXPECT_TRUE(contentsOf(downloads + "/图片/other_preview.png").endsWith("served"));
	// The cached file was moved to the downloads and not copied.
	EXPECT_FALSE(QFile::exists(previewCacheDir() + "/seen.png"));
}

// Such as a server's page of text, served under the asset's address as if it were the file.
TEST_F(Import, RefusesAndForgetsWhatOBSCannotShow)
{
	const QByteArray video = makeMedia("mp4", "32x18", 2);
	const struct {
		const char *name, *type;
		QByteArray contents;
		const char *status;
	} cases[] = {
		{"坏视频.mp4", "video", "<!DOCTYPE html><html><body>404 Not Found</body></html>",
		 "坏视频 导入OBS失败：文件不是可以播放的视频"},
		{"半截.mp4", "video", video.first(video.size() / 2), "半截 导入OBS失败：文件不是可以播放的视频"},
		{"字.png", "image", "plain text", "字 导入OBS失败：文件不是可以显示的图片"},
		{"页.gif", "gift", "<html></html>", "页 导入OBS失败：文件不是可以显示的图片"},
	};
	for (const auto &[name, type, contents, message] : cases) {
		const AssetItem asset = serveAsset(name, type, contents);
		// The second click shows that the broken file was forgotten: had it stayed in the
		// downloads, it would be reused and the number of requests would not rise.
		for (int click = 1; click <= 2; ++click) {
			const qsizetype downloaded = server.requests("/served/").size();
			EXPECT_EQ(import(asset), message);
			EXPECT_TRUE(statusIsError());
			EXPECT_EQ(server.requests("/served/").size(), downloaded + 1) << "a download each time";
		}
	}
	EXPECT_THAT(filesBelow(downloads), IsEmpty());
	EXPECT_THAT(itemNames(scene), IsEmpty());
	EXPECT_THAT(server.requests("action=download"), IsEmpty());
	EXPECT_TRUE(window->findChild<QProgressBar *>()->isHidden());
}

TEST_F(Import, GoesIntoTheSceneBeingPreparedInStudioMode)
{
	// The frontend's entries are plain function pointers, so the lambdas can capture nothing and
	// reach the scene through this static. It owns nothing and is valid only as long as preview
	// lives.
	static obs_scene_t *prepared = nullptr;
	const OBSSceneAutoRelease preview = obs_scene_create("准备场景");
	prepared = preview;
	api.preview_program_mode_active = [] { return true; };
	// The caller releases what it gets, while obs_scene_get_source lends its source, hence the
	// added reference.
	api.get_current_preview_scene = [] { return obs_source_get_ref(obs_scene_get_source(prepared)); };
	setFrontend(api);

	EXPECT_EQ(import(serveAsset("图.png", "image", makeMedia("png", "8x8"))), "图 已添加到OBS");
	EXPECT_THAT(itemNames(preview), ElementsAre("图"));
	EXPECT_THAT(itemNames(scene), IsEmpty());
}

TEST_F(Import, IgnoresASecondClickWithinASecond)
{
	const auto item = [this](const QString &name) {
		return QJsonObject{{"name", name}, {"type", "image"}, {"url", server.serve("/" + name, "picture")}};
	};
	serveItems({item("a.png"), item("b.png")});
	open();
	// The cards are clicked one right after another. If the second click counted, the status would
	// name the second asset.
	for (const AssetCardWidget *card : cards())
		findButton(*card, "下载")->click();
	EXPECT_EQ(status(), QString("正在下载：%1 ...").arg(cards().first()->asset().baseName()));
}

TEST_F(Import, ClosingDuringADownloadLeavesNoFile)
{
	// Half of the 100,000 bytes arrive and then nothing more, so the progress bar stands at 50
	// while the worker still waits for data.
	server.override("/served/", {{"stall_at", 50'000}});
	window->downloadAndImport(serveAsset("a.png", "image", QByteArray(100'000, 'x')));
	ASSERT_TRUE(waitUntil([this] { return window->findChild<QProgressBar *>()->value() == 50; }));

	delete window;
	// The worker removes its partial file when it ends, which may be after the window is gone.
	EXPECT_TRUE(waitUntil([this] { return filesBelow(downloads).isEmpty(); }));
	EXPECT_THAT(itemNames(scene), IsEmpty());
}

TEST_F(Import, ADownloadThatEndsAsTheWindowClosesImportsNothing)
{
	window->downloadAndImport(serveAsset("a.png", "image", makeMedia("png", "8x8")));
	// The file is complete, but its result must not reach the window yet, so this wait has to be
	// one that delivers no events.
	ASSERT_TRUE(pollUntil([this] { return QFile::exists(downloads + "/图片/a.png"); }));
	stopAllWorkers(30s);
	window->close();
	// Delivers the queued result by hand after the window was closed. It must no longer add
	// anything to the scene.
	QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
	EXPECT_THAT(itemNames(scene), IsEmpty());
}

// A pipe in place of the file that is being written holds the worker where no request to stop reaches it.
TEST_F(Import, AWorkerThatOutlastsTheWindowTouchesNothing)
{
	const AssetItem asset = serveAsset("a.png", "image", {});
	// The file grows to 8 GiB without being written, far more than a pipe holds. The shift is done
	// in 64 bits because an int would overflow.
	ASSERT_TRUE(QFile::resize(server.fileFor("/served/a.png"), qint64{8} << 30));
	std::array<int, 2> ends{};
	ASSERT_EQ(pipe(ends.data()), 0);

	window->downloadAndImport(asset);
	ASSERT_TRUE(pollUntil([&] { return redirectOpenFile(downloads, ends[1]); }));
	pollfd writable = {ends[1], POLLOUT, 0};
	// A poll without delay that returns 0 means that the pipe takes no more data, so the worker is
	// now stuck in its write.
	ASSERT_TRUE(pollUntil([&] { return poll(&writable, 1, 0) == 0; }));
	// From here on only the worker holds the writing end. Otherwise the read loop below would
	// never see the end of the data.
	close(ends[1]);

	delete window;
	EXPECT_EQ(filesBelow(downloads).size(), 1) << "the worker was to be still at work";
	// Emptying the pipe lets the worker go on. The read returns 0 once the worker has closed its
	// descriptor.
	for (std::array<char, 4096> block{}; read(ends[0], block.data(), block.size()) > 0;) {
	}
	close(ends[0]);
	EXPECT_TRUE(waitUntil([this] { return filesBelow(downloads).isEmpty(); }));
	EXPECT_THAT(itemNames(scene), IsEmpty());
}

class Hotkey : public Import {
protected:
	// The user presses Control and the middle mouse button in the dialog, and then "确定".
	void importAndBind(
		const QString &name, std::function<void(QDialog &)> beforeOk = [](QDialog &) {})
	{
		// beforeOk runs when the key has been caught but not yet confirmed, so a test can look at
		// the dialog or send it more input before the last click.
		dialogs.expect(hotkeyTitle, [beforeOk](QDialog &dialog) {
			QMouseEvent press(QEvent::MouseButtonPress, {}, {}, Qt::MiddleButton, Qt::MiddleButton,
					  Qt::ControlModifier);
			QCoreApplication::sendEvent(dialog.findChild<QLineEdit *>(), &press);
			beforeOk(dialog);
			findButton(dialog, "确定")->click();
		});
		import(serveAsset(name, "video", video));
	}

	static QStringList boundHotkeys()
	{
		QStringList descriptions;
		// obs_enum_hotkey_bindings takes a plain function pointer, so the list travels through the
		// data argument. Returning true goes on to the next binding.
		const auto collect = [](void *list, size_t, obs_hotkey_binding_t *binding) {
			const obs_key_combination_t keys = obs_hotkey_binding_get_key_combination(binding);
			// 4 is INTERACT_CONTROL_KEY. The enumeration covers all of OBS, so a binding to any
			// other key, whoever made it, fails the test here.
			EXPECT_THAT(keys, testing::FieldsAre(4U, OBS_KEY_MOUSE3));
			static_cast<QStringList *>(list)->append(
				obs_hotkey_get_description(obs_hotkey_binding_get_hotkey(binding)));
			return true;
		};
		obs_enum_hotkey_bindings(collect, &descriptions);
		return descriptions;
	}

	const QByteArray video = makeMedia("mp4", "32x18");

	// Of the two hotkeys of the source, with no modifier.
	static std::vector<obs_key_t> keysBoundTo(const QString &sourceName)
	{
		std::pair<QString, std::vector<obs_key_t>> search = {sourceName, {}};
		const auto collect = [](void *data, size_t, obs_hotkey_binding_t *binding) {
			auto &[name, keys] = *static_cast<decltype(search) *>(data);
			const QString description = obs_hotkey_get_description(obs_hotkey_binding_get_hotkey(binding));
			const obs_key_combination_t combination = obs_hotkey_binding_get_key_combination(binding);
			// The quotation marks belong to the match: without them, a source whose name merely
			// ends in this one would be found as well.
			if (description.endsWith(QString("'%1'").arg(name)) && combination.modifiers == 0)
				keys.push_back(combination.key);
			return true;
		};
		obs_enum_hotkey_bindings(collect, &search);
		return search.second;
	}
};

// Whichever way this OBS names the hotkeys, those of the decoys have the names that are looked for.
TEST_F(Hotkey, BindsOnlyTheNewItemsOwnHotkeys)
{
	obs_scene_add(scene, createSource("image_source", "2", nullptr));
	const OBSSourceAutoRelease video = createSource("ffmpeg_source", "片头", nullptr);
	obs_sceneitem_t *item = obs_scene_add(scene, video);
	// The decoy source is named "2" so that a search by id and a search by name can be mixed up.
	// That works only if the new item's id really is 2.
	ASSERT_EQ(obs_sceneitem_get_id(item), 2);

	const OBSSceneAutoRelease otherScene = obs_scene_create("别的场景");
	// Takes the first id in the other scene, so that "片头" gets the same id there as in this one.
	obs_scene_add(otherScene, createSource("image_source", "其他", nullptr));
	obs_scene_add(otherScene, video);

	constexpr obs_key_combination_t key = {INTERACT_CONTROL_KEY, OBS_KEY_MOUSE3};
	bindItemHotkeys(findItemHotkeys(item).value(), key);
	// The same key is bound to showing and hiding, so a press turns the visible item off. Both
	// decoys must stay visible.
	obs_hotkey_inject_event(key, true);
	EXPECT_FALSE(obs_sceneitem_visible(item));
	EXPECT_TRUE(obs_sceneitem_visible(obs_scene_find_source(scene, "2")));
	EXPECT_TRUE(obs_sceneitem_visible(obs_scene_find_source(otherScene, "片头")));
}

TEST_F(Hotkey, AsksBeforeBindingAKeyThatIsInUse)
{
	// Showing and hiding share one key, so an import makes two bindings, and these two do not
	// count as a conflict with each other.
	importAndBind("一.mp4");
	EXPECT_THAT(boundHotkeys(), ElementsAre("Show '一'", "Hide '一'"));

	importAndBind("二.mp4", [this](QDialog &dialog) {
		EXPECT_THAT(labelTexts(dialog), testing::Contains("检测到快捷键冲突：\nShow '一'\nHide '一'"));
		// "No" must bring the user back to the open dialog with nothing bound, so the count is
		// still 2.
		dialogs.expectBox("检测到快捷键冲突", "Show '一'", QMessageBox::No);
		findButton(dialog, "确定")->click();
		EXPECT_EQ(boundHotkeys().size(), 2);
		// Answers the question that the final click in importAndBind brings up again.
		dialogs.expectBox("检测到快捷键冲突", "Show '一'", QMessageBox::Yes);
	});
	EXPECT_THAT(boundHotkeys(), ElementsAre("Show '一'", "Hide '一'", "Show '二'", "Hide '二'"));
}

TEST_F(Hotkey, AModifierAloneBindsNothing)
{
	// Control and the middle button have been caught before these events arrive. Shift alone and
	// an automatic repeat of A must together leave nothing to bind, neither the earlier
	// combination nor a new one.
	importAndBind("一.mp4", [](QDialog &dialog) {
		QKeyEvent shift(QEvent::KeyPress, Qt::Key_Shift, Qt::ShiftModifier, 0, 0xFFE1, 0);
		QKeyEvent repeated(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, 0, 'a', 0, "a", true);
		for (QKeyEvent *event : {&shift, &repeated})
			QCoreApplication::sendEvent(dialog.findChild<QLineEdit *>(), event);
	});
	EXPECT_THAT(boundHotkeys(), IsEmpty());
	EXPECT_EQ(status(), "一 已添加到OBS");
}

// Enter confirms and Escape skips, as in OBS's own fields, and a key that was caught by mistake can be cleared.
TEST_F(Hotkey, EnterAndEscapeAnswerTheDialogAndAKeyCanBeCleared)
{
	using Press = std::tuple<Qt::Key, quint32, Qt::KeyboardModifiers>; // The second is the X key symbol.
	constexpr Press f9 = {Qt::Key_F9, 0xFFC6, {}}, f10 = {Qt::Key_F10, 0xFFC7, {}};
	constexpr Press enter = {Qt::Key_Return, 0xFF0D, {}}, keypadEnter = {Qt::Key_Enter, 0xFF8D, Qt::KeypadModifier};
	// Key_unknown is no key press here: it stands for a click on "清除" in the loop below.
	constexpr Press escape = {Qt::Key_Escape, 0xFF1B, {}}, clear = {Qt::Key_unknown, 0, {}};
	const struct {
		const char *name;
		std::vector<Press> presses;
		obs_key_t bound;
	} cases[] = {
		{"一", {f9, enter}, OBS_KEY_F9},
		{"二", {f10, keypadEnter}, OBS_KEY_F10},
		{"三", {f9, escape}, OBS_KEY_NONE},
		{"四", {f9, clear, enter}, OBS_KEY_NONE},
	};
	for (const auto &[name, presses, bound] : cases) {
		dialogs.expect(hotkeyTitle, [&presses](QDialog &dialog) {
			for (const auto &[key, symbol, modifiers] : presses) {
				if (key == Qt::Key_unknown) {
					findButton(dialog, "清除")->click();
					continue;
				}
				QKeyEvent event(QEvent::KeyPress, key, modifiers, 0, symbol, 0);
				QCoreApplication::sendEvent(dialog.findChild<QLineEdit *>(), &event);
			}
			// A dialog that Enter or Escape failed to close would block the import forever, so it
			// is reported and then rejected.
			if (dialog.isVisible()) {
				ADD_FAILURE() << "The dialog stayed open";
				dialog.reject();
			}
		});
		EXPECT_EQ(import(serveAsset(QString(name) + ".mp4", "video", video)), QString(name) + " 已添加到OBS");
		// Showing and hiding each get the key, so it is expected twice, or not at all where
		// nothing is to be bound.
		const std::vector<obs_key_t> expected(bound == OBS_KEY_NONE ? 0 : 2, bound);
		EXPECT_EQ(keysBoundTo(name), expected) << name;
	}
}

TEST_F(Hotkey, TheDialogHoldsNeitherTheSourceNorTheWindow)
{
	dialogs.expect(hotkeyTitle, [this](QDialog &) {
		obs_sceneitem_remove(obs_scene_find_source(scene, "一"));
		// The name becomes free only when the last reference to the source is gone, so this fails
		// if the open dialog holds one.
		EXPECT_TRUE(pollUntil([] { return !isSourceNameInUse("一"); }));
		// The window goes while its own import still waits in this dialog. import() then returns
		// an empty string.
		delete window;
	});
	import(serveAsset("一.mp4", "video", makeMedia("mp4", "32x18")));
}

class Lut : public Import {
protected:
	void addCapture(obs_scene_t *target, const char *name)
	{
		obs_scene_add(target, createSource("xshm_input", name, nullptr));
	}

	QString importLut()
	{
		// A size of 2 means 2 x 2 x 2 entries, hence the eight rows.
		return import(serveAsset("暖.cube", "filter", "LUT_3D_SIZE 2\n" + QByteArray("1 0 0\n").repeated(8)));
	}

	static OBSDataAutoRelease filterSettings(const char *sourceName, const char *filterName)
	{
		const OBSSourceAutoRelease source = obs_get_source_by_name(sourceName);
		return settingsOf(obs_source_get_filter_by_name(source, filterName));
	}

	void removeCapture(const char *name)
	{
		obs_sceneitem_remove(obs_scene_find_source(scene, name));
		// OBS may destroy a source some time after its item was removed, so the name is polled.
		// The wait fails if anything still holds the source.
		EXPECT_TRUE(pollUntil([name] { return !isSourceNameInUse(name); }));
	}
};

TEST_F(Lut, GoesOnTheChosenCaptureAndIsTuned)
{
	addCapture(scene, "屏幕");
	obs_scene_add(scene, createSource("image_source", "图片", nullptr));
	addCapture(obs_sceneitem_group_get_scene(obs_scene_add_group(scene, "组")), "组内");
	dialogs.expect(chooserTitle, [](QDialog &dialog) {
		// Only captures are offered, including the one inside a group. The picture is left out.
		EXPECT_THAT(dynamic_cast<QInputDialog &>(dialog).comboBoxItems(), ElementsAre("屏幕", "组内"));
		dialog.reject();
	});
	EXPECT_EQ(importLut(), "暖 导入OBS失败");

	// The second round uses the same file and the same source, so its filter needs a name of its
	// own, which ends in 2.
	for (int round = 0; round < 2; ++round) {
		dialogs.expectInput(chooserTitle, "组内");
		EXPECT_EQ(importLut(), "暖 已添加到OBS");
	}
	const QDialog *strength = childWindow("LUT 滤镜强度 - Zelqora定制2");
	ASSERT_TRUE(strength);
	strength->findChild<QDoubleSpinBox *>()->setValue(0.33333);
	// The slider counts ten-thousandths: 0.33333 becomes step 3333 and is stored as 0.3333. The
	// first filter stays at 1.0, so the dialog changes only its own.
	EXPECT_EQ(strength->findChild<QSlider *>()->value(), 3333);
	EXPECT_DOUBLE_EQ(obs_data_get_double(filterSettings("组内", "Zelqora定制2"), "clut_amount"), 0.3333);
	EXPECT_EQ(obs_data_get_double(filterSettings("组内", "Zelqora定制"), "clut_amount"), 1.0);
	EXPECT_EQ(obs_data_get_string(filterSettings("组内", "Zelqora定制2"), "image_path"),
		  downloads + "/滤镜/暖.cube");
}

QString lutProblem(const QString &name, const QByteArray &contents)
{
	// Each call has a folder of its own, so rows that use the same file name do not meet.
	const TestFolder folder;
	return lutFileProblem(putFile(folder / name, contents));
}

QByteArray cube(const QByteArray &header, int entries)
{
	return header + "\n" + QByteArray("0.5 0.25 1.0\n").repeated(entries);
}

// OBS's filter makes room for the whole table that the header names, before it reads the data.
TEST_F(Lut, OnlyATableOfARealSizeThatHoldsWhatItsHeaderSaysGetsThrough)
{
	// An empty text means that the file is accepted. The rows go to both sides of each limit:
	// sizes 1, 2, 256 and 257, and 7, 8 and 9 rows for a size of 2. A size is refused even if a
	// good one follows it, and it does not count behind a space or after the data. One channel
	// whose minimum equals its maximum is enough for a refusal. Of the pictures, 512 x 512 and
	// 4096 x 64 both have 262,144 pixels, which is 64 cubed, while 256 x 256 gives 65,536, which
	// is no cube.
	const std::pair<QString, QString> cases[] = {
		{lutProblem("a.cube", cube("TITLE \"x\"\n# comment\n\nLUT_3D_SIZE 2", 8)), ""},
		{lutProblem("a.CUBE", cube("LUT_3D_SIZE 3\nDOMAIN_MIN 0 0 0\nDOMAIN_MAX 2 2 2", 27) + "\n# end\n"), ""},
		{lutProblem("a.cube", cube("LUT_1D_SIZE 256", 256)), ""},
		{lutProblem("a.png", makeMedia("png", "512x512")), ""},
		{lutProblem("a.png", makeMedia("png", "4096x64")), ""},
		{lutProblem("a.cube", cube("LUT_3D_SIZE 2048", 200'000)), "LUT 文件的尺寸 2048 不在 2 到 256 之间"},
		{lutProblem("a.cube", cube("LUT_3D_SIZE 100000", 1)), "LUT 文件的尺寸 100000 不在 2 到 256 之间"},
		{lutProblem("a.cube", cube("LUT_3D_SIZE 257", 1)), "LUT 文件的尺寸 257 不在 2 到 256 之间"},
		{lutProblem("a.cube", cube("LUT_3D_SIZE -1", 1)), "LUT 文件的尺寸 -1 不在 2 到 256 之间"},
		{lutProblem("a.cube", cube("LUT_1D_SIZE 1024\nLUT_3D_SIZE 2", 1024)),
		 "LUT 文件的尺寸 1024 不在 2 到 256 之间"},
		{lutProblem("a.cube", cube("LUT_3D_SIZE 1", 1)), "LUT 文件的尺寸 1 不在 2 到 256 之间"},
		{lutProblem("a.cube", cube("LUT_3D_SIZE 2", 7)), "LUT 文件只有 7 行数据，而文件头要求 8 行"},
		{lutProblem("a.cube", cube("LUT_3D_SIZE 2", 9)), "LUT 文件的数据多于文件头所说的 8 行"},
		{lutProblem("a.cube", cube(" LUT_3D_SIZE 2", 8)), "LUT 文件缺少 LUT_3D_SIZE 或 LUT_1D_SIZE"},
		{lutProblem("a.cube", cube("TITLE \"x\"", 8) + "LUT_3D_SIZE 2\n"),
		 "LUT 文件缺少 LUT_3D_SIZE 或 LUT_1D_SIZE"},
		{lutProblem("a.cube", "LUT_3D_SIZE 2\n"), "LUT 文件中没有数据"},
		{lutProblem("a.cube", cube("LUT_3D_SIZE 2\nDOMAIN_MIN 0 1 0\nDOMAIN_MAX 1 1 1", 8)),
		 "LUT 文件的 DOMAIN_MIN 不小于 DOMAIN_MAX"},
		{lutProblem("a.png", "not a picture"), "LUT 图片无法解码"},
		{lutProblem("a.png", makeMedia("png", "100x50")), "LUT 图片的尺寸 100 x 50 不是 LUT 的排列"},
		{lutProblem("a.png", makeMedia("png", "256x256")), "LUT 图片的尺寸 256 x 256 不是 LUT 的排列"},
	};
	for (const auto &[problem, expected] : cases)
		EXPECT_EQ(problem, expected);
}

TEST_F(Lut, ABrokenOneGetsNoFilterAndNoDialogAndIsForgotten)
{
	// There is a capture to choose, so a missing filter comes from the refused file and not from
	// the lack of a target.
	addCapture(scene, "屏幕");
	const std::pair<AssetItem, QString> cases[] = {
		{serveAsset("大.cube", "filter", cube("LUT_3D_SIZE 2048", 200'000)),
		 "大 导入OBS失败：LUT 文件的尺寸 2048 不在 2 到 256 之间"},
		{serveAsset("图.png", "滤镜", "<html></html>"), "图 导入OBS失败：LUT 图片无法解码"},
	};
	for (const auto &[asset, message] : cases) {
		EXPECT_EQ(import(asset), message);
		EXPECT_TRUE(statusIsError());
	}
	const OBSSourceAutoRelease capture = obs_get_source_by_name("屏幕");
	EXPECT_EQ(obs_source_filter_count(capture), 0);
	// The strength window belongs to a filter, so it must not open when none was made.
	EXPECT_FALSE(childWindow("LUT 滤镜强度 - Zelqora定制"));
	EXPECT_THAT(filesBelow(downloads), IsEmpty());
	EXPECT_THAT(server.requests("action=download"), IsEmpty());
}

TEST_F(Lut, NoDialogKeepsARemovedSourceAlive)
{
	addCapture(scene, "屏幕");
	dialogs.expectInput(chooserTitle, "屏幕");
	// Leaves the strength window open, so two dialogs know the source when it is removed below.
	importLut();
	dialogs.expect(chooserTitle, [this](QDialog &dialog) {
		removeCapture("屏幕");
		// Confirms a source that no longer exists. It has to be looked up again by name, which
		// leads to the error box queued below.
		dialog.accept();
	});
	dialogs.expectBox("错误", "未找到选中的源");
	EXPECT_EQ(importLut(), "暖 导入OBS失败");
	// The filter behind this slider is gone, and moving the slider must do no harm.
	childWindow("LUT 滤镜强度 - Zelqora定制")->findChild<QSlider *>()->setValue(1);

	// With the only capture removed, there is nothing to choose from, so this notice takes the
	// place of the chooser.
	dialogs.expectBox("提示", "当前场景中没有可应用滤镜的源。");
	EXPECT_EQ(importLut(), "暖 导入OBS失败");
}

} // namespace
} // namespace quelvar::test
