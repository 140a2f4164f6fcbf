/*
 * Clicks the dialog's lyric switch and add button while player windows come and go, and reads the
 * status from label texts and colours. Calling poll() runs a detection at once, so the tests need
 * not wait for one.
 */
#include "ui/settings-dialog.hpp"

#include "lyrics/window-manager.hpp"
#include "support/dialog-script.hpp"
#include "support/fake-player.hpp"
#include "support/obs-test.hpp"

#include <QAbstractButton>
#include <QLabel>

namespace quelvar::test {
namespace {

struct LyricControls : ObsTest {
	QuelvarSettingsDialog *dialog = nullptr;
	QAbstractButton *check = nullptr;
	QAbstractButton *add = nullptr;
	// Optional, so that a test can close the player with reset().
	std::optional<FakePlayer> kuwo{std::in_place, "kwmusic.exe", TestWindow::Look{"KwDeskLyricTopWnd", ""}};

	void SetUp() override
	{
		ObsTest::SetUp();
		dialog = new QuelvarSettingsDialog(mainWindow.get());
		check = findButton(*dialog, "启用桌面歌词");
		add = findButton(*dialog, "添加桌面歌词");
	}

	static void poll() { LyricWindowManager::instance().performDetection(); }

	testing::AssertionResult shows(const QString &text, const QString &colour) const
	{
		for (const QLabel *label : dialog->findChildren<QLabel *>()) {
			if (label->text() == text && label->styleSheet().contains(colour))
				return testing::AssertionSuccess();
		}
		return testing::AssertionFailure() << testing::PrintToString(labelTexts(*dialog));
	}
};

TEST_F(LyricControls, TheStatusAndTheButtonFollowTheSwitchAndThePlayers)
{
	check->click();
	EXPECT_TRUE(shows("已启用，检测中...", "#34C759"));
	EXPECT_FALSE(add->isEnabled());
	EXPECT_EQ(savedSetting("DesktopLyricEnabled"), "true");

	poll();
	EXPECT_TRUE(shows("已检测到：酷我音乐", "#34C759"));
	EXPECT_TRUE(add->isEnabled());
	EXPECT_EQ(add->toolTip(), "");

	check->click();
	EXPECT_TRUE(shows("未启用", "#888"));
	EXPECT_FALSE(add->isEnabled());
	EXPECT_THAT(add->toolTip(), HasText("请先开启播放器的桌面歌词功能"));
	EXPECT_EQ(savedSetting("DesktopLyricEnabled"), "false");

	check->click();
	kuwo.reset();
	// click() does nothing on a disabled button, so this message also shows that switching on
	// again had enabled it. Adding looks for a window itself, without waiting for a poll.
	add->click();
	EXPECT_TRUE(shows("未检测到桌面歌词窗口，请先开启播放器的桌面歌词", "#FF3B30"));
	poll();
	EXPECT_TRUE(shows("已启用，未检测到歌词，请打开播放器桌面歌词", "#FF9500"));
	EXPECT_FALSE(add->isEnabled());
}

TEST_F(LyricControls, AddsOnlyWhenExactlyOnePlayerIsThere)
{
	check->click();
	{
		// The inner block closes this second player, leaving one for the steps that follow.
		const FakePlayer qq("QQMusic.exe", {"TXGuiFoundation", "桌面歌词"});
		poll();
		add->click();
		EXPECT_TRUE(shows("检测到多个播放器(QQ音乐、酷我音乐)，请只保留一个", "#FF9500"));
	}

	// An empty front-end table makes the adding fail; the usual one is put back before the retry,
	// which must then work.
	setFrontend({});
	add->click();
	EXPECT_TRUE(shows("✕ 添加 酷我音乐歌词 失败，请重试", "#FF3B30"));
	setFrontend(api);

	add->click();
	EXPECT_TRUE(shows("✓ 已添加 酷我音乐歌词 到当前场景", "#34C759"));
	add->click();
	EXPECT_TRUE(shows("酷我音乐歌词 已在当前场景中，无需重复添加", "#FF9500"));
	EXPECT_EQ(itemNames(scene), QStringList{"酷我音乐歌词"});
}

} // namespace
} // namespace quelvar::test
