#include "common/workers.hpp"

#include "support/qt.hpp"

#include <QSemaphore>

#include <thread>

namespace quelvar::test {
namespace {

TEST(Workers, ReportsArriveInOrderOnTheGuiThread)
{
	Workers workers(1s);
	QList<int> reports;
	const auto record = [&reports](int value) {
		EXPECT_EQ(QThread::currentThread(), qApp->thread());
		reports.append(value);
	};
	workers.run(
		[progress = workers.relay(record)] {
			progress(1);
			progress(2);
			return 3;
		},
		record);
	ASSERT_TRUE(waitUntil([&] { return reports.size() == 3; }));
	EXPECT_EQ(reports, QList({1, 2, 3}));
}

TEST(Workers, ClosingDropsWhatIsAlreadyQueued)
{
	Workers workers(1s);
	workers.relay([] { FAIL(); })();
	workers.close();
	runEventsFor(20ms);
}

TEST(Workers, AWorkerThatOutlastsTheWaitTouchesNothing)
{
	const auto gate = std::make_shared<QSemaphore>();
	const auto sawStop = std::make_shared<std::atomic<bool>>(false);
	auto workers = std::make_unique<Workers>(20ms);
	workers->run(
		[gate, sawStop, progress = workers->relay([] { FAIL(); })] {
			gate->acquire();
			progress();
			return *sawStop = stopRequested();
		},
		[](bool) { FAIL(); });

	workers.reset();
	gate->release();
	EXPECT_TRUE(waitUntil([&] { return sawStop->load(); }));
	runEventsFor(20ms);
}

TEST(Workers, DetachedWorkStartedOffTheGuiThreadIsCleanedUp)
{
	QPointer<QThread> worker;
	QSemaphore started;
	std::thread([&] {
		runDetached([&] {
			worker = QThread::currentThread();
			started.release();
		});
	}).join();
	started.acquire();
	EXPECT_TRUE(waitUntil([&] { return worker.isNull(); }));
}

} // namespace
} // namespace quelvar::test
