/*
 * Keeps a device stream open for each source on a background thread, while other threads play
 * through the slots. A slot enters through acquire, moves into the thread's own list, gets its
 * stream in reopen and leaves after release. play only marks a stream as failed; the thread finds
 * the mark on its next round and opens a new one. The keeper's mutex guards the new slots and the
 * wake-up, and a slot's mutex guards its stream.
 */
#include "audio/stream-keeper.hpp"

#include "common/log.hpp"

#include <algorithm>
#include <chrono>
#include <utility>

namespace quelvar {
namespace {

using namespace std::chrono_literals;

// play wakes nobody, so a stream that fails there is noticed only when this wait runs out or other
// work arrives.
constexpr auto retryInterval = 250ms;

} // namespace

void StreamSlot::play(const audio_data &packet, float volume, bool muted)
{
	const std::unique_lock lock(mutex, std::try_to_lock);
	if (lock && isPlayable && !stream->play(packet, volume, muted))
		isPlayable = false;
}

// The old stream leaves in the parameter, and so is closed after the lock is given up.
void StreamSlot::replaceStream(std::optional<DeviceStream> replacement)
{
	const std::lock_guard lock(mutex);
	stream.swap(replacement);
	isPlayable = stream.has_value();
}

// The thread starts here and uses the other members at once, so it must stay the last member
// declared.
StreamKeeper::StreamKeeper(std::string deviceId, const obs_audio_info &packetFormat, std::function<void()> listener)
	: deviceId(std::move(deviceId)), packetFormat(packetFormat), listener(std::move(listener)),
	  thread(&StreamKeeper::run, this)
{}

StreamKeeper::~StreamKeeper()
{
	{
		const std::lock_guard lock(mutex);
		stopping = true;
	}
	wake.notify_one();
	thread.join();
}

std::shared_ptr<StreamSlot> StreamKeeper::acquire(std::string sourceName)
{
	const std::lock_guard lock(mutex);
	hasWork = true;
	wake.notify_one();
	return newSlots.emplace_back(std::make_shared<StreamSlot>(std::move(sourceName)));
}

void StreamKeeper::release(StreamSlot &slot)
{
	const std::lock_guard lock(mutex);
	hasWork = true;
	wake.notify_one();
	slot.isReleased = true;
}

void StreamKeeper::run()
{
	// Only this thread touches the list, so streams open and close without the keeper's mutex, and
	// acquire and release need not wait for that.
	Slots kept;
	while (!stopping) {
		awaitWork(kept);
		for (std::shared_ptr<StreamSlot> &slot : kept) {
			if (slot->isReleased)
				std::exchange(slot, nullptr)->replaceStream(std::nullopt);
			else if (!slot->isPlayable && !stopping)
				reopen(*slot);
		}
		// noteWhetherWaiting dereferences each entry, so the emptied ones must go first.
		std::erase(kept, nullptr);
		noteWhetherWaiting(kept);
	}
	for (const std::shared_ptr<StreamSlot> &slot : kept)
		slot->replaceStream(std::nullopt);
}

void StreamKeeper::awaitWork(Slots &kept)
{
	std::unique_lock lock(mutex);
	// hasWork remembers a call made while the thread was busy with streams, when a notification
	// alone would be lost.
	wake.wait_for(lock, retryInterval, [this] { return hasWork || stopping; });
	hasWork = false;
	kept.insert(kept.end(), newSlots.begin(), newSlots.end());
	newSlots.clear();
}

std::optional<QString> StreamKeeper::tryDevice() const
{
	DeviceStream::Result result = DeviceStream::make(platform::openRenderStream(deviceId), packetFormat);
	if (const auto *failure = std::get_if<QString>(&result))
		return *failure;
	return std::nullopt;
}

void StreamKeeper::reopen(StreamSlot &slot) const
{
	slot.replaceStream(std::nullopt);
	DeviceStream::Result result = DeviceStream::make(platform::openRenderStream(deviceId), packetFormat);
	if (auto *stream = std::get_if<DeviceStream>(&result)) {
		slot.replaceStream(std::move(*stream));
		slot.loggedFailure.clear();
		return;
	}

	// A device can be gone for hours, so each reason is logged once and not at every attempt.
	const QString &failure = std::get<QString>(result);
	if (failure != slot.loggedFailure)
		shellLog.warning("%s", qUtf8Printable(failure));
	if (slot.loggedFailure.isEmpty())
		shellLog.warning("源 '%s' WASAPI 初始化失败（将在回调中重试）", slot.sourceName.c_str());
	// An empty text stands for no failure, which noteWhetherWaiting relies on.
	slot.loggedFailure = failure;
}

// A source whose last attempt failed waits for the device, and with it the whole output.
void StreamKeeper::noteWhetherWaiting(const Slots &kept)
{
	// An empty list is not waiting, so releasing the last failed source ends the wait.
	const bool waiting = std::ranges::any_of(
		kept, [](const std::shared_ptr<StreamSlot> &slot) { return !slot->loggedFailure.isEmpty(); });
	if (waiting == waitingForDevice)
		return;
	waitingForDevice = waiting;
	if (waiting)
		shellLog.warning("输出设备不可用，等待其恢复");
	else
		shellLog.info("输出设备已恢复");
	if (listener)
		listener();
}

} // namespace quelvar
