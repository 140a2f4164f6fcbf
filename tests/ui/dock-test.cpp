#include "ui/quelvar-widget.hpp"
#include "ui/settings-dialog.hpp"

#include "support/dialog-script.hpp"
#include "support/obs-test.hpp"
#include "support/sound.hpp"

#include <QComboBox>
#include <QDockWidget>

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
