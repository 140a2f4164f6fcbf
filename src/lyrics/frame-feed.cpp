#include "lyrics/frame-feed.hpp"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <utility>

namespace quelvar {
namespace {

constexpr std::chrono::nanoseconds shortestInterval(33'333'333);

} // namespace

struct FrameFeed::Handover {
	LyricFrame frame; // The taker's while it is ready, else the thread's.

	std::mutex mutex;
	std::condition_variable changed;
	bool ready = false;
	bool closed = false;
};

FrameFeed::FrameFeed(Grab grab) : handover(std::make_shared<Handover>())
{
	std::thread(run, handover, std::move(grab)).detach();
}

FrameFeed::~FrameFeed()
{
	const std::lock_guard lock(handover->mutex);
	handover->closed = true;
	handover->changed.notify_one();
}

void FrameFeed::take(const std::function<void(const LyricFrame &)> &use)
{
	const std::lock_guard lock(handover->mutex);
	if (!std::exchange(handover->ready, false))
		return;
	use(handover->frame);
	handover->changed.notify_one();
}

void FrameFeed::run(const std::shared_ptr<Handover> &handover, Grab grab)
{
	for (;;) {
		const auto earliestNext = std::chrono::steady_clock::now() + shortestInterval;
		grab(handover->frame);

		std::unique_lock lock(handover->mutex);
		handover->ready = true;
		handover->changed.wait(lock, [&] { return handover->closed || !handover->ready; });
		if (handover->changed.wait_until(lock, earliestNext, [&] { return handover->closed; }))
			return;
	}
}

} // namespace quelvar
