#pragma once

#include "audio/device-stream.hpp"

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace quelvar {

// One source's way to the device. It has a stream whenever the device can be reached.
class StreamSlot {
public:
	explicit StreamSlot(std::string sourceName) : sourceName(std::move(sourceName)) {}

	// Neither waits nor allocates. Without a stream the packet is dropped.
	void play(const audio_data &packet, float volume, bool muted);

private:
	friend class StreamKeeper;

	void replaceStream(std::optional<DeviceStream> replacement);

	const std::string sourceName;
	std::mutex mutex; // For the stream.
	std::optional<DeviceStream> stream;
	std::atomic<bool> isPlayable = false;
	std::atomic<bool> isReleased = false;
	QString loggedFailure; // Only the keeper's thread uses it.
};

// Opens the streams on one device, reopens those that fail, and closes them, all on a thread of its own.
//
// Each of these can take tens of milliseconds, which neither the graphics thread, where sources become active,
// nor a thread that delivers sound can spare. The thread touches no source, so anyone may wait for it.
class StreamKeeper {
public:
	// The listener is called on the keeper's thread whenever it starts or stops waiting for the device.
	StreamKeeper(std::string deviceId, const obs_audio_info &packetFormat, std::function<void()> listener);
	~StreamKeeper();

	// Opens a stream on the device and closes it again. Why that failed, or nothing. It may take a while.
	std::optional<QString> tryDevice() const;
	// While a source's stream cannot be opened.
	bool isWaitingForDevice() const { return waitingForDevice; }

	// Both return at once, on any thread.
	std::shared_ptr<StreamSlot> acquire(std::string sourceName);
	void release(StreamSlot &slot);

private:
	using Slots = std::vector<std::shared_ptr<StreamSlot>>;

	void run();
	void awaitWork(Slots &kept);
	void reopen(StreamSlot &slot) const;
	void noteWhetherWaiting(const Slots &kept);

	const std::string deviceId;
	const obs_audio_info packetFormat;

	std::mutex mutex;
	std::condition_variable wake;
	Slots newSlots;
	bool hasWork = false;
	std::atomic<bool> stopping = false;
	std::atomic<bool> waitingForDevice = false;
	const std::function<void()> listener;
	std::thread thread;
};

} // namespace quelvar
