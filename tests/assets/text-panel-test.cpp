/*
 * Drives a StreamingTextPanel through its buttons and checks what comes back as a status, in the
 * log, on disk and in the sources of OBS scenes. The fixture makes a panel over an items folder of
 * its own; show() puts one file there and has it listed, and press() clicks a button by its label.
 * Dialogs open inside that click, so each test scripts them in advance through the dialogs member.
 * The last test opens the whole library window instead, to see the panel and the catalogue change
 * places.
 */
#include "assets/text/text-panel.hpp"

#include "assets/library-test.hpp"
#include "assets/text/item-row.hpp"
#include "assets/text/text-switch.hpp"
#include "common/module-folders.hpp"
#include "common/scene.hpp"
#include "support/dialog-script.hpp"
#include "support/obs-test.hpp"

#include <QDir>
#include <QLabel>
#include <QLineEdit>

namespace quelvar::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

constexpr const char *textType = "streaming_text_gdiplus";

// The texts go unquoted into a JavaScript array, so callers bring their own quotes and commas.
// Further keys land among the key=value pairs, before the font family.
QByteArray itemFile(const QByteArray &texts, const QByteArray &moreKeys = {})
{
	return "streaming-text-meta: w=1 h=1 effect=neon color1=#111111 color2=#222222 textcolor=#333333 speed=2.46 "
	       "fontsize=40 bold=bold " +
	       moreKeys + " font-family:'楷体' var texts = [" + texts + "]";
}

// A source type that has nothing but its settings.
void registerType(const char *id)
{
	obs_source_info info = {};
	info.id = id;
	info.get_name = [](void *) { return "test"; };
	// The source serves as its own private data, so nothing is allocated and destroy has nothing
	// to free.
	info.create = [](obs_data_t *, obs_source_t *source) -> void * { return source; };
	info.destroy = [](void *) {};
	obs_register_source(&info);
}

void addSource(obs_scene_t *scene, const char *type, const QString &name, const QString &localFile = {})
{
	const OBSDataAutoRelease settings = obs_data_create();
	obs_data_set_string(settings, "local_file", qUtf8Printable(localFile));
	obs_scene_add(scene, createSource(type, name, settings));
}

QString textOf(const char *name)
{
	// Both calls hand out a new reference, hence the two releasing wrappers. The string belongs to
	// the settings and is copied into the QString before the temporary wrapper lets go of them. A
	// source whose text was never set reads as "".
	const OBSSourceAutoRelease source = obs_get_source_by_name(name);
	return obs_data_get_string(OBSDataAutoRelease(obs_source_get_settings(source)), "text");
}

class TextPanel : public ObsTest {
protected:
	void SetUp() override
	{
		ObsTest::SetUp();
		// This folder does not exist, so tests that turn the feature off also show that the switch
		// can be saved without it.
		setModuleFolders({folder / "not/yet/there", {}});
		panel = new StreamingTextPanel([this] { return folder / "items"; }, mainWindow.get());
		// Turning the flag into a prefix lets one string comparison check both the text and
		// whether it was an error.
		QObject::connect(panel, &StreamingTextPanel::statusChanged, [this](const QString &text, bool isError) {
			status = (isError ? "error: " : "") + text;
		});
	}

	// Makes it the only item.
	QString show(const QString &name, const QByteArray &contents)
	{
		// Clearing the folder first is what makes rowTexts() unambiguous, since it reads the first
		// row that it finds.
		QDir(folder / "items").removeRecursively();
		const QString path = putFile(folder / "items/" + name, contents);
		panel->refreshStreamingTextList();
		settle();
		return path;
	}

	void press(const QString &text)
	{
		// After this, an empty status means that the press itself reported nothing.
		status.clear();
		findButton(*panel, text)->click();
		// This does not touch the panel, which a dialog's script may have deleted during the
		// click.
		settle();
	}

	// Runs what is queued, to its end.
	static void settle() { runEventsFor(0ms); }

	// Needs a listed item, because the row that is found is dereferenced unchecked.
	QStringList rowTexts() const { return labelTexts(*panel->findChild<StreamingTextRow *>()); }
	obs_scene_t *addGroup() { return obs_sceneitem_group_get_scene(obs_scene_add_group(scene, "组")); }

	void expectSave()
	{
		dialogs.expect("修改动态流光字", [](QDialog &editor) { findButton(editor, "保存修改")->click(); });
	}

	// Becomes null when a test deletes the panel, which is how the closing of the window is
	// observed.
	QPointer<StreamingTextPanel> panel;
	QString status;
	DialogScript dialogs;
};

TEST_F(TextPanel, ARowDescribesItsItem)
{
	// The first text would turn bold if a label guessed its format, and "%2" would be swallowed by
	// a later QString::arg(). Both have to appear as they are. The speed of 2.46 is shown rounded,
	// as 2.5s.
	const QByteArray html = itemFile(R"("<b>甲", "%2", "丙")", "transition=slide stroke=1 gradient=1");
	show("动态字_a.html", html);
	EXPECT_THAT(rowTexts(), ElementsAre("[动态流光字] [3条轮播] <b>甲|%2|丙",
					    "效果: 霓虹闪烁 | 字体: 楷体 | 字号: 40px | 速度: 2.5s | 轮播: 飞入 5000ms",
					    "起始色: #111111 | 结束色: #222222 | 文字色: #333333 | 描边: #000000 2px"));
	for (const QLabel *label : panel->findChild<StreamingTextRow *>()->findChildren<QLabel *>())
		EXPECT_TRUE(label->text().isEmpty() || label->textFormat() == Qt::PlainText);

	// The same contents under another file name prefix give another kind of row: effect and speed
	// disappear, and the gradient is described instead of the start and end colours.
	show("幻灯片_a.html", html);
	EXPECT_THAT(rowTexts(),
		    ElementsAre("[文本幻灯片] [3条轮播] <b>甲|%2|丙", "字体: 楷体 | 字号: 40px | 轮播: 飞入 5000ms",
				"文字色: #333333 | 渐变: #ffffff 0° | 描边: #000000 2px"));
}

TEST_F(TextPanel, OddFilesGiveOrdinaryRows)
{
	// An empty file, three bytes that are not valid UTF-8, and 64 MiB of one character. None holds
	// any item data, so all three rows show the same defaults, such as 72px.
	for (const QByteArray &contents : {QByteArray(), QByteArray("\0\xFF\xFE", 3), QByteArray(64 << 20, '>')}) {
		show("streaming_a.html", contents);
		EXPECT_THAT(rowTexts(),
			    ElementsAre("[文本幻灯片] (无文字)", "字体:  | 字号: 72px", HasText("文字色: ")));
	}

	// One MiB each as text, font and effect. Labels that showed it in full would also force the
	// panel to an enormous minimum width, hence the second check below.
	const QByteArray endless(1 << 20, 'W');
	show("streaming_a.html", itemFile('"' + endless + '"').replace("楷体", endless).replace("neon", endless));
	EXPECT_LT(rowTexts().join("").size(), 400);
	EXPECT_LT(panel->minimumSizeHint().width(), 800);
}

TEST_F(TextPanel, AddingExplainsWhyItFails)
{
	show("动态字_a.html", itemFile(R"("甲")"));
	// Expects the box with the particular reason, if there is one, and after it the general one.
	// isDone() proves that both were opened, and the empty status that the failure is not reported
	// a second time.
	const auto expectFailure = [this](const QString &reason) {
		if (!reason.isEmpty())
			dialogs.expectBox(reason, "重启 OBS");
		dialogs.expectBox("错误", "添加流光字源失败。");
		press("添加到场景");
		EXPECT_TRUE(dialogs.isDone());
		EXPECT_EQ(status, "");
	};
	// The three obstacles are met in turn: the source type is not registered yet, then it is
	// registered but switched off, and at last there is no current scene. The last has no box of
	// its own and is explained in the log.
	expectFailure("流光字源不可用");

	registerType(textType);
	press("关闭流光字功能");
	expectFailure("流光字源未启用");
	press("启用流光字功能");

	setFrontend({});
	expectFailure("");
	EXPECT_TRUE(log.contains("error: [素材库] 无法获取当前场景"));
	EXPECT_THAT(itemNames(scene), IsEmpty());
}

// Each question is asked from within the click handler, so a panel deleted meanwhile is gone when
// that handler resumes. Going on as if it still existed would use freed memory.
TEST_F(TextPanel, TheWindowMayCloseDuringAnyQuestion)
{
	const QString path = show("动态字_a.html", itemFile(R"("甲")"));
	const std::pair<const char *, const char *> cases[] = {
		{"添加到场景", "流光字源不可用"}, {"修改", "修改动态流光字"}, {"删除", "确认删除"}};
	for (const auto &[button, title] : cases) {
		// Deletes the fixture's panel in the first round. In later rounds the pointer is already
		// null, and deleting null does nothing.
		delete panel;
		panel = new StreamingTextPanel([this] { return folder / "items"; }, mainWindow.get());
		panel->refreshStreamingTextList();
		dialogs.expect(title, [this](QDialog &) { delete panel; });
		press(button);
		EXPECT_FALSE(panel);
	}
	// A question that vanished with its panel does not count as consent to delete.
	EXPECT_TRUE(QFile::exists(path));
}

TEST_F(TextPanel, ASwitchThatCannotBeSavedStaysOn)
{
	// A plain file stands where the folder should be, so nothing can be created below it.
	setModuleFolders({putFile(folder / "a file", ""), {}});
	dialogs.expectBox("操作失败", "保存流光字源注册状态失败。");
	press("关闭流光字功能");
	EXPECT_TRUE(isStreamingTextSourceEnabled());
	EXPECT_THAT(labelTexts(*panel), testing::Contains("流光字功能已启用"));
}

TEST_F(TextPanel, SavingSaysWhetherAnySourceWasUpdated)
{
	registerType(textType);
	const QByteArray html = itemFile(R"("甲", "乙")");
	const QString path = show("动态字_a.html", html);
	// Neither a source inside a group nor one of another type counts as updatable, so the first
	// save finds nothing although the scene is not empty.
	addSource(addGroup(), textType, "组里");
	addSource(scene, "image_source", "图");
	expectSave();
	press("修改");
	EXPECT_THAT(status, HasText("error: 当前场景中没有可更新的流光字源"));

	addSource(scene, textType, "一");
	addSource(scene, textType, "二");
	// Cancelling the editor must leave the sources as they were.
	dialogs.expect("修改动态流光字", &QDialog::reject);
	press("修改");
	EXPECT_EQ(textOf("一"), "");

	expectSave();
	press("修改");
	EXPECT_EQ(status, "已更新动态流光字 \"甲\n乙\"");
	EXPECT_THAT((QStringList{textOf("一"), textOf("二"), textOf("组里"), textOf("图")}),
		    ElementsAre("甲\n乙", "甲\n乙", "", ""));
	EXPECT_TRUE(log.contains("已更新 2 个 GDI+ 流光字源"));
	// Saving without an edit gives back the same bytes.
	EXPECT_EQ(contentsOf(path), html);
}

// As in studio mode, or after a click in OBS's list of scenes while the editor is open.
TEST_F(TextPanel, SavesIntoTheSceneThatItWasOpenedOnAndNamesIt)
{
	registerType(textType);
	show("动态字_a.html", itemFile(R"("甲")"));
	addSource(scene, textType, "一");
	const OBSSceneAutoRelease other = obs_scene_create("别的场景");
	addSource(other, textType, "二");
	// The frontend callback is a plain function pointer, so its lambda cannot capture. A static
	// variable can be used without capturing.
	static obs_scene_t *current = nullptr;
	current = scene;
	api.get_current_scene = [] { return obs_source_get_ref(obs_scene_get_source(current)); };
	setFrontend(api);

	const QString sceneName = obs_source_get_name(obs_scene_get_source(scene));
	dialogs.expect("修改动态流光字", [&](QDialog &editor) {
		EXPECT_THAT(labelTexts(editor), testing::Contains("保存到场景：" + sceneName));
		// The current scene changes while the editor is open, yet the text must go to the scene
		// that the editor named.
		current = other;
		findButton(editor, "保存修改")->click();
	});
	press("修改");
	EXPECT_EQ(textOf("一"), "甲");
	EXPECT_EQ(textOf("二"), "");

	dialogs.expect("修改动态流光字", [&](QDialog &editor) {
		// The test still holds its reference, so the scene object lives on and is merely marked as
		// removed. The save has to notice that mark.
		obs_source_remove(obs_scene_get_source(other));
		findButton(editor, "保存修改")->click();
	});
	press("修改");
	EXPECT_EQ(status, "error: 场景 \"别的场景\" 已不存在，未作修改");
	EXPECT_EQ(textOf("二"), "");
}

TEST_F(TextPanel, DeletingTakesTheBrowserSourcesOfEverySceneAlong)
{
	registerType("browser_source");
	const QString path = show("streaming_a.html", itemFile(R"("甲%2")"));
	const OBSSceneAutoRelease other = obs_scene_create("另一个");
	obs_scene_t *group = addGroup();
	// Of these five only "这里" and "那里" go. The others differ in one respect each: inside a group,
	// another path, another type. The upper-case path shows that case is ignored.
	addSource(group, "browser_source", "组里", path);
	addSource(scene, "browser_source", "这里", path);
	addSource(scene, "browser_source", "别的文件", path + ".bak");
	addSource(scene, "image_source", "别的类型", path);
	addSource(other, "browser_source", "那里", path.toUpper());

	dialogs.expectBox("确认删除", "确定删除动态流光字 \"甲%2\" 吗？", QMessageBox::No);
	press("删除");
	EXPECT_TRUE(QFile::exists(path));

	dialogs.expectBox("确认删除", "", QMessageBox::Yes);
	press("删除");
	// Had the message been built with chained arg() calls, the count 2 would have replaced the
	// "%2" in the item's name.
	EXPECT_EQ(status, "已删除动态流光字 \"甲%2\" 及 2 个引用源");
	EXPECT_FALSE(QFile::exists(path));
	EXPECT_THAT(itemNames(scene), ElementsAre("组", "别的文件", "别的类型"));
	EXPECT_THAT(itemNames(group), ElementsAre("组里"));
	EXPECT_THAT(itemNames(other), IsEmpty());
	EXPECT_THAT(labelTexts(*panel), testing::Contains(HasText("暂无内容")));
}

TEST_F(TextPanel, AnEmptyListNamesOnlyAButtonThatThePanelHas)
{
	QDir(folder / "items").removeRecursively();
	panel->refreshStreamingTextList();
	const auto namedButton = [this] {
		// Without such a label value(0) is an empty string, and so is the result. From "暂无内容【甲】乙"
		// the next line would take "甲".
		const QString hint = labelTexts(*panel).filter("暂无内容").value(0);
		return hint.section("【", 1).section("】", 0, 0);
	};
	EXPECT_EQ(namedButton(), "");

	press("关闭流光字功能");
	const QString named = namedButton();
	EXPECT_NE(named, "");
	EXPECT_NO_THROW(findButton(*panel, named)) << qUtf8Printable(named);

	// The button that the hint names must lead back to the state in which it names none.
	press(named);
	EXPECT_EQ(namedButton(), "");
}

TEST_F(TextPanel, AFileThatCannotBeDeletedKeepsItsSources)
{
	registerType("browser_source");
	const QString path = show("streaming_a.html", itemFile(R"("甲")"));
	addSource(scene, "browser_source", "网页", path);
	// Permissions would not stop root, but nobody can unlink a folder.
	QFile::remove(path);
	// The list is not refreshed after this, so the row of the former file is still there to be
	// deleted.
	QDir().mkdir(path);

	dialogs.expectBox("确认删除", "", QMessageBox::Yes);
	press("删除");
	EXPECT_THAT(status, HasText("error: 无法删除动态流光字 \"甲\""));
	// A source may go only once its file is gone, or a failed deletion would cost the user both.
	EXPECT_THAT(itemNames(scene), ElementsAre("网页"));
}

using Tools = LibraryTest;

TEST_F(Tools, ThePanelTakesThePlaceOfTheCatalogue)
{
	open();
	auto *search = window->findChild<QLineEdit *>();
	findButton(*window, "工具")->click();
	const QPointer panel = window->findChild<StreamingTextPanel *>();
	EXPECT_FALSE(search->isEnabled());
	ASSERT_TRUE(waitUntil([this] { return cards().isEmpty(); }));

	// Written after the panel was opened, so the row can only come from the window's refresh
	// button reaching the panel.
	putFile(downloads + "/流光字/streaming_a.html", itemFile(R"("甲")"));
	findButton(*window, "刷新")->click();
	EXPECT_TRUE(waitUntil([&] { return labelTexts(*panel).contains("[动态流光字] 甲"); }));

	findButton(*window, "热门")->click();
	ASSERT_TRUE(waitForPage());
	EXPECT_FALSE(panel->isVisible());
	EXPECT_TRUE(search->isEnabled());
	EXPECT_THAT(server.requests("special"), IsEmpty());

	findButton(*window, "工具")->click();
	EXPECT_TRUE(panel->isVisible());
	// Coming back to the tools shows the panel of the first visit again and does not create
	// another.
	EXPECT_EQ(window->findChildren<StreamingTextPanel *>().size(), 1);
}

} // namespace
} // namespace quelvar::test
