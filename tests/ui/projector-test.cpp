/*
 * Checks the text made for a monitor and the message shown when projecting fails.
 */
#include "ui/monitor-label.hpp"
#include "ui/settings-dialog.hpp"

#include "support/dialog-script.hpp"
#include "support/obs-test.hpp"

#include <QLabel>

namespace quelvar::test {
namespace {

using testing::Contains;
using testing::Not;

TEST(MonitorLabel, ShowsDevicePixelsAndStandsInForWhatIsUnknown)
{
	// The size is multiplied by the scale, 1920 by 1.5 being 2880, and 59.94 is rounded to 60.
	// Spaces are collapsed, and %2 must survive as part of the name.
	const MonitorLabel scaled = labelMonitor({" MON  %2 ", {1920, 1080}, 1.5, 59.94}, 1);
	EXPECT_EQ(scaled.shortName, "MON %2 (1)");
	EXPECT_EQ(scaled.text, "MON %2 (1): 2880x1620 @ 60Hz");
	// Fractions are cut: 1707 by 1.5 is 2560.5, shown as 2560. An empty name and a rate of 0 get
	// substitutes.
	EXPECT_EQ(labelMonitor({"", {1707, 961}, 1.5, 0}, 2).text, "Display 2 (2): 2560x1441 @ ?Hz");
}

using Projector = ObsTest;

TEST_F(Projector, AMissingFunctionIsReportedAsAFailure)
{
	auto *dialog = new QuelvarSettingsDialog(mainWindow.get());
	findButton(*dialog, "全屏投影至设备")->click();

	const auto labels = dialog->findChildren<QLabel *>();
	const auto tip = std::ranges::find_if(labels, [](QLabel *each) { return each->text().contains("投影失败"); });
	ASSERT_NE(tip, labels.end());
	EXPECT_THAT((*tip)->styleSheet(), HasText("#FF3B30"));
	EXPECT_THAT(labelTexts(*dialog), Not(Contains(HasText("已投影至"))));
	EXPECT_FALSE(log.contains("已触发全屏投影"));
	EXPECT_TRUE(waitUntil([&tip] { return (*tip)->text().isEmpty(); }));
}

} // namespace
} // namespace quelvar::test
