/*
 * Drives the dock and its settings dialog as a user would, finding controls by their visible text
 * and clicking them. A test first prepares sound devices and saved settings, then builds the
 * widget, and afterwards reads the outcome from the saved settings, the log, the button or
 * isRunning(). Lookups search the whole main window, so the same helpers reach both the dock's
 * buttons and the dialog's. What the dialog saves and whether a running output follows it are
 * checked together.
 */
#include "ui/quelvar-widget.hpp"
#include "ui/settings-dialog.hpp"

#include "support/dialog-script.hpp"
#include "support/obs-test.hpp"
#include "support/sound.hpp"

#include <QComboBox>
#include <QDir>
#include <QDockWidget>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

namespace quelvar::test {
namespace {

using testing::AllOf;
using testing::ElementsAre;

struct Dock : ObsTest {
	SoundServer sound;
	QuelvarWidget *widget = nullptr;

	// Left to the tests instead of a set-up step, because devices, settings and the main window's
	// docks have to be prepared first.
	void build() { widget = new QuelvarWidget(mainWindow.get()); }
	void press(const QString &text) const { findButton(*mainWindow, text)->click(); }

	// A partial match is enough, since a device may be listed with a prefix: "Headphones" finds
	// "Monitor of Headphones". The first box with such an item wins. Throwing ends the test here,
	// where callers would otherwise dereference a null pointer.
	QComboBox *comboWith(const QString &item) const
	{
		for (QComboBox *combo : mainWindow->findChildren<QComboBox *>()) {
			if (combo->findText(item, Qt::MatchContains) >= 0)
				return combo;
		}
		throw std::runtime_error("No item " + item.toStdString());
	}

	// The button's text changes between starting, stopping and waiting, so the theme property
	// identifies it in any state.
	QPushButton *toggleButton() const
	{
		for (QPushButton *button : mainWindow->findChildren<QPushButton *>()) {
			if (button->property("themeID") == "streamButton")
				return button;
		}
		throw std::runtime_error("No start button");
	}

	static QStringList itemsOf(const QComboBox &combo)
	{
		QStringList items;
		for (int index = 0; index < combo.count(); ++index)
			items.append(combo.itemText(index));
		return items;
	}

	void choose(const QString &item, const QString &button) const
	{
		press("音频输出设置");
		comboWith(item)->setCurrentIndex(comboWith(item)->findText(item, Qt::MatchContains));
		press(button);
	}
};

TEST_F(Dock, OnlyAnAcceptedChangeRestartsTheOutput)
{
	const QString speakers = sound.addDevice("speakers", "Speakers");
	SettingsStore().setText("DeviceId", sound.addDevice("cable", "CABLE"));
	// MixTrack counts from 0 and the log from 1. This 7 is treated as the first track: the first
	// start logs 轨道=1, and accepting the dialog later saves 0.
	SettingsStore().setInt("MixTrack", 7);
	build();
	press("启动音频输出");

	choose("轨道 5", "取消");
	EXPECT_EQ(savedSetting("MixTrack"), "7");
	choose("CABLE", "确定");
	EXPECT_EQ(savedSetting("MixTrack"), "0");
	choose("轨道 3", "确定");
	choose("Speakers", "确定");
	// One start and four visits to the dialog create three processors: the cancelled visit and the
	// accepted one that changed neither device nor track add none.
	EXPECT_THAT(log.lines().filter("创建处理器"),
		    ElementsAre(HasText("轨道=1"), AllOf(HasText("轨道=3"), HasText("CABLE")),
				AllOf(HasText("轨道=3"), HasText("Speakers"))));
	EXPECT_EQ(savedSetting("DeviceId"), speakers);
	EXPECT_TRUE(findButton(*mainWindow, "停止音频输出")->isChecked());

	// With the output stopped, an accepted change must not start it.
	press("停止音频输出");
	choose("轨道 2", "确定");
	EXPECT_FALSE(widget->isRunning());
}

TEST_F(Dock, EachOpeningShowsWhatIsSavedAndNotWhatWasCancelled)
{
	sound.addDevice("speakers", "Speakers");
	const QString cable = sound.addDevice("cable", "CABLE");
	SettingsStore().setText("DeviceId", cable);
	SettingsStore().setInt("MixTrack", 2);
	SettingsStore().setBool("AutoCompanion", true);
	const std::pair<const char *, QString> options[] = {
		{"RememberState", "记忆启动状态（下次打开 OBS 时自动启动音频输出）"},
		{"AutoCompanion", "自动打开直播伴侣（下次打开 OBS 时自动启动直播伴侣）"},
		{"AutoVirtualCam", "自动启动虚拟摄像机（下次打开 OBS 时自动启动虚拟摄像机）"},
	};
	build();
	press("音频输出设置");
	const auto *backupDir = [this] {
		for (QLineEdit *edit : mainWindow->findChildren<QLineEdit *>())
			if (edit->placeholderText().startsWith("默认:"))
				return edit;
		throw std::runtime_error("No backup folder");
	}();
	const QString defaultBackupDir = backupDir->text();
	QDir().mkpath(defaultBackupDir);

	// Each press flips the saved state, from off, on, off to on, off, on, so a change that
	// survived the cancel would show.
	for (const auto &[key, text] : options)
		press(text);
	comboWith("轨道 1")->setCurrentIndex(4);
	comboWith("Speakers")->setCurrentIndex(comboWith("Speakers")->findText("Speakers"));
	DialogScript script;
	script.expect("选择备份目录", [this](QDialog &chooser) {
		dynamic_cast<QFileDialog &>(chooser).setDirectory(folder.path());
		chooser.accept();
	});
	press("浏览");
	ASSERT_EQ(backupDir->text(), folder.path());
	press("取消");

	press("音频输出设置");
	// key is a plain char pointer, so the std::string makes this compare the text and not the
	// addresses.
	for (const auto &[key, text] : options)
		EXPECT_EQ(findButton(*mainWindow, text)->isChecked(), key == std::string("AutoCompanion")) << key;
	EXPECT_EQ(comboWith("轨道 1")->currentText(), "轨道 3");
	EXPECT_EQ(comboWith("Speakers")->currentData().toString(), cable);
	EXPECT_EQ(backupDir->text(), defaultBackupDir);
	press("确定");
	for (const auto &[key, text] : options)
		EXPECT_EQ(savedSetting(key), QString(key == std::string("AutoCompanion") ? "true" : "false")) << key;
	EXPECT_EQ(savedSetting("BackupDir"), defaultBackupDir);
}

TEST_F(Dock, TheListIsReadAtEachOpeningAndAnAbsentDeviceStaysChosen)
{
	const QString cable = sound.addDevice("cable", "CABLE_Input");
	SettingsStore().setText("DeviceId", cable);
	SettingsStore().setText("DeviceName", "CABLE_Input");
	build();
	press("音频输出设置");
	press("取消");

	sound.removeDevices();
	const QString headphones = sound.addDevice("headphones", "Headphones");
	press("音频输出设置");
	// The pointer is read again after later openings, so this test relies on the combo box
	// surviving when the dialog closes.
	QComboBox *devices = comboWith("Headphones");
	EXPECT_THAT(itemsOf(*devices), ElementsAre("Monitor of Headphones", "（未连接）CABLE_Input"));
	EXPECT_EQ(devices->currentData().toString(), cable);
	EXPECT_TRUE(findButton(*mainWindow, "下载驱动")->isVisible());
	// Accepting without a new choice keeps the absent device and its plain name; the （未连接） mark is
	// for display and must not be saved.
	press("确定");
	EXPECT_EQ(savedSetting("DeviceId"), cable);
	EXPECT_EQ(savedSetting("DeviceName"), "CABLE_Input");

	sound.removeDevices();
	press("音频输出设置");
	EXPECT_THAT(itemsOf(*devices), ElementsAre("（未连接）CABLE_Input"));
	press("确定");
	EXPECT_EQ(savedSetting("DeviceId"), cable);

	// The same key is expected to give the same id as before the removal, as the saved value is
	// compared with the earlier one.
	sound.addDevice("headphones", "Headphones");
	choose("Headphones", "确定");
	EXPECT_EQ(savedSetting("DeviceId"), headphones);
	EXPECT_EQ(savedSetting("DeviceName"), "Monitor of Headphones");
	press("音频输出设置");
	EXPECT_THAT(itemsOf(*devices), ElementsAre("Monitor of Headphones"));
}

TEST_F(Dock, AStartThatCannotOpenItsDeviceSaysSoAndLeavesTheOutputOff)
{
	const QString unplugged = sound.addDevice("cable", "CABLE");
	sound.removeDevices();
	sound.addDevice("speakers", "Speakers");
	build();
	// The first id belonged to a device that is gone, and the second is 3000 characters long. The
	// limit of 200 below shows that a long id may not fill the message box.
	for (const QString &device : {unplugged, QString(3000, 'x')}) {
		SettingsStore().setText("DeviceId", device);
		SettingsStore().setText("DeviceName", device);
		press("音频输出设置");
		press("确定");

		QString told;
		DialogScript script;
		script.expect("音频输出", [&told](QDialog &box) {
			told = dynamic_cast<QMessageBox &>(box).text();
			box.accept();
		});
		press("启动音频输出");
		EXPECT_TRUE(script.isDone());
		EXPECT_THAT(told, HasText("无法打开输出设备"));
		EXPECT_THAT(told, HasText("无法获取设备"));
		EXPECT_LT(told.size(), 200);
		EXPECT_EQ(toggleButton()->text(), "启动音频输出");
		EXPECT_FALSE(toggleButton()->isChecked());
		EXPECT_FALSE(widget->isRunning());
	}
}

TEST_F(Dock, WhileTheDeviceIsGoneTheDockSaysSoAndAgainWhenItPlays)
{
	SettingsStore().setText("DeviceId", sound.addDevice("cable", "CABLE"));
	const ToneSource tone("tone");
	obs_scene_add(scene, tone.source);
	build();
	press("启动音频输出");
	ASSERT_TRUE(waitUntil([this] { return sound.streamCount() == 1; }));

	// The second round shows that the output can recover more than once. The button stays checked
	// while waiting, and a count of 1 rules out an old stream left beside the new one.
	for (int loss = 1; loss <= 2; ++loss) {
		sound.removeDevices();
		EXPECT_TRUE(waitUntil([this] { return toggleButton()->text() == "等待输出设备"; }));
		EXPECT_TRUE(toggleButton()->isChecked());
		sound.addDevice("cable", "CABLE");
		EXPECT_TRUE(waitUntil([this] { return toggleButton()->text() == "停止音频输出"; }));
		EXPECT_EQ(sound.streamCount(), 1);
	}
	press("停止音频输出");
	EXPECT_FALSE(widget->isRunning());
}

TEST_F(Dock, WithoutAChoiceTheCablesPlaybackSideIsPreselectedElseTheFirstDevice)
{
	// In the first case "CABLE Output" comes earlier but index 2 is expected, so matching CABLE
	// alone would not do. The second spells the name with an underscore, and the third falls back
	// to index 0.
	const struct {
		QStringList devices;
		int expected;
	} cases[] = {
		{{"Speakers", "CABLE Output (VB-Audio Virtual Cable)", "CABLE Input (VB-Audio Virtual Cable)"}, 2},
		{{"Speakers", "CABLE_Input", "Headphones"}, 1},
		{{"Speakers", "Headphones"}, 0},
	};
	for (const auto &[devices, expected] : cases) {
		QStringList ids;
		for (const QString &device : devices)
			ids.append(sound.addDevice("sink" + QString::number(ids.size()), device));

		const QuelvarSettingsDialog dialog(mainWindow.get());
		EXPECT_EQ(comboWith(devices[0])->currentData().toString(), ids[expected])
			<< devices.join(", ").toStdString();
		sound.removeDevices();
	}
}

TEST_F(Dock, WithoutADeviceTheOutputStaysOff)
{
	build();
	choose("轨道 1", "确定");

	DialogScript script;
	script.expectBox("音频输出", "请先在设置中选择输出设备。");
	press("启动音频输出");
	EXPECT_FALSE(findButton(*mainWindow, "启动音频输出")->isChecked());
	EXPECT_FALSE(widget->isRunning());
}

TEST_F(Dock, TheOutputRunsEvenWithoutButtons)
{
	sound.addDevice("cable", "CABLE");
	delete mainWindow->findChild<QDockWidget *>();
	build();
	EXPECT_TRUE(log.contains("error: [ZelqoraOBS插件] 无法找到 controlsDock"));
	// No DeviceId is saved here, yet the start succeeds because a device exists, unlike in the
	// test above.
	widget->startAudioOutput();
	EXPECT_TRUE(log.contains("音频输出已启动"));
}

TEST_F(Dock, TheCleanPreviewIsTheNewProjectorWithTheRightTitle)
{
	const auto addProjector = [this](const QString &title) {
		auto *window = new QWidget(mainWindow.get(), Qt::Window);
		window->setProperty("isOBSProjectorWindow", true);
		window->setWindowTitle(title);
		window->resize(200, 100);
		return window;
	};
	build();
	// This window has a fitting title but existed before the press, and the next one comes after
	// it with the wrong title. Both must keep 200x100.
	const QWidget *earlier = addProjector("Preview");
	press("纯净预览");
	const QWidget *other = addProjector("Source");
	const QWidget *wanted = addProjector("Windowed projector (preview)");

	// It has no ResizeToContent, and so gets the canvas's size.
	EXPECT_TRUE(waitUntil([wanted] { return wanted->size() == QSize(canvasWidth, canvasHeight); }));
	EXPECT_EQ(earlier->size(), QSize(200, 100));
	EXPECT_EQ(other->size(), QSize(200, 100));
}

} // namespace
} // namespace quelvar::test
