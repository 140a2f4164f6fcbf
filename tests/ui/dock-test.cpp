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

namespace quelvar::test {
namespace {

using testing::AllOf;
using testing::ElementsAre;

struct Dock : ObsTest {
	SoundServer sound;
	QuelvarWidget *widget = nullptr;

	void build() { widget = new QuelvarWidget(mainWindow.get()); }
	void press(const QString &text) const { findButton(*mainWindow, text)->click(); }

	QComboBox *comboWith(const QString &item) const
	{
		for (QComboBox *combo : mainWindow->findChildren<QComboBox *>()) {
			if (combo->findText(item, Qt::MatchContains) >= 0)
				return combo;
		}
		throw std::runtime_error("No item " + item.toStdString());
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
	SettingsStore().setInt("MixTrack", 7);
	build();
	press("启动音频输出");

	choose("轨道 5", "取消");
	EXPECT_EQ(savedSetting("MixTrack"), "7");
	choose("CABLE", "确定");
	EXPECT_EQ(savedSetting("MixTrack"), "0");
	choose("轨道 3", "确定");
	choose("Speakers", "确定");
	EXPECT_THAT(log.lines().filter("创建处理器"),
		    ElementsAre(HasText("轨道=1"), AllOf(HasText("轨道=3"), HasText("CABLE")),
				AllOf(HasText("轨道=3"), HasText("Speakers"))));
	EXPECT_EQ(savedSetting("DeviceId"), speakers);
	EXPECT_TRUE(findButton(*mainWindow, "停止音频输出")->isChecked());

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

TEST_F(Dock, ADeviceThatIsGoneGivesWayToTheCable)
{
	sound.addDevice("speakers", "Speakers");
	const QString cable = sound.addDevice("cable", "Cable output");
	SettingsStore().setText("DeviceId", "unplugged");
	build();
	press("音频输出设置");
	EXPECT_EQ(comboWith("Speakers")->currentData().toString(), cable);
	EXPECT_FALSE(findButton(*mainWindow, "下载驱动")->isVisible());
}

TEST_F(Dock, WithoutAChoiceTheCablesPlaybackSideIsPreselectedElseTheFirstDevice)
{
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
	delete mainWindow->findChild<QDockWidget *>();
	build();
	EXPECT_TRUE(log.contains("error: [ZelqoraOBS插件] 无法找到 controlsDock"));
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
