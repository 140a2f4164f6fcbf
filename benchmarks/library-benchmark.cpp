/*
 * Measures how the library window behaves under load: how long a large download holds up the GUI
 * thread and how many calls it queues there, and how fast a page of slow thumbnails fills. Both
 * tests wait in longestPauseMsUntil, whose event loop keeps the window working meanwhile.
 */
#include "measure.hpp"

#include "assets/library-test.hpp"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>

namespace quelvar::test {
namespace {

// Counts the calls that other threads have queued on the GUI thread.
struct QueuedCallCounter : QObject {
	// Queued signals and queued invocations arrive as MetaCall events. Returning false lets each
	// event go on to its receiver.
	bool eventFilter(QObject *, QEvent *event) override
	{
		count += event->type() == QEvent::MetaCall;
		return false;
	}

	int count = 0;
};

// Runs a real event loop until the condition holds. Returns the longest time between two of its checks.
double longestPauseMsUntil(const std::function<bool()> &condition)
{
	QEventLoop loop;
	QElapsedTimer pause;
	qint64 longest = 0;
	QTimer heartbeat;
	heartbeat.setTimerType(Qt::PreciseTimer);
	// The timer is due every millisecond, so a gap of 30 ms means that something held the event
	// loop for about that long. The clock restarts before the condition is checked, so the cost of
	// the check counts too.
	heartbeat.callOnTimeout([&] {
		longest = std::max(longest, pause.nsecsElapsed());
		pause.start();
		if (condition())
			loop.quit();
	});
	pause.start();
	heartbeat.start(1ms);
	loop.exec();
	return static_cast<double>(longest) / 1e6;
}

using Library = LibraryTest;

TEST_F(Library, DownloadOfOneGibibyte)
{
	serveItems({});
	open();
	const AssetItem asset = serveAsset("large.bin", "other", {});
	ASSERT_TRUE(QFile::resize(server.fileFor("/served/large.bin"), qint64{1} << 30));

	QueuedCallCounter calls;
	qApp->installEventFilter(&calls);
	// Starts the download from within the measured loop, so that the work it does at once on the
	// GUI thread shows up as a pause.
	QTimer::singleShot(0, [&] { window->downloadAndImport(asset); });
	// The wait ends on a status that tells of a failure. The size check after it makes sure that
	// the download itself ran to its end.
	const double pause = longestPauseMsUntil([this] { return status().contains("失败"); });
	ASSERT_EQ(QFileInfo(downloads + "/其他/large.bin").size(), qint64{1} << 30);

	report({"Library download of 1 GiB: longest pause of the GUI thread", pause, "ms", Figure::AtMost, 50});
	report({"Library download of 1 GiB: calls queued on the GUI thread", double(calls.count), "calls",
		Figure::AtMost, 200});
}

TEST_F(Library, PageOfSlowThumbnails)
{
	const auto isComplete = [this] { return !labelTexts(*window).contains("加载中..."); };
	open();
	ASSERT_TRUE(waitUntil(isComplete)); // The stand-in has drawn them now.
	server.override("/thumbnails/", {{"delay", 0.1}});

	std::vector<double> times;
	for (int round = 0; round < 7; ++round) {
		findButton(*window, "热门")->click();
		ASSERT_TRUE(waitForPage());
		// Only the time matters here; the longest pause is dropped.
		times.push_back(secondsFor([&] { longestPauseMsUntil(isComplete); }));
		ASSERT_EQ(cards().size(), 12);
		ASSERT_FALSE(labelTexts(*window).contains("无预览"));
	}
	// Twelve thumbnails at four at a time are three turns of 0.1 s, so a fixed 0.3 s takes the
	// place of a second measurement. A median of 0.36 s would give 1.2.
	const Comparison time = {median(times), 0.3};
	report({"Twelve thumbnails of 100 ms against four at a time", time.ratio(), "x", Figure::AtMost, 1.25,
		time.inMilliseconds()});
}

} // namespace
} // namespace quelvar::test
