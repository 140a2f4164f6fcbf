#pragma once

#include "audio/device-stream.hpp"

#include <atomic>
#include <condition_variable>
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
	StreamKeeper(std::string deviceId, const obs_audio_info &packetFormat);
	~StreamKeeper();

	// Both return at once, on any thread.
	std::shared_ptr<StreamSlot> acquire(std::string sourceName);
	void release(StreamSlot &slot);

private:
	using Slots = std::vector<std::shared_ptr<StreamSlot>>;

	void run();
	void awaitWork(Slots &kept);
	void reopen(StreamSlot &slot) const;

	const std::string deviceId;
	const obs_audio_info packetFormat;

	std::mutex mutex;
	std::condition_variable wake;
	Slots newSlots;
	bool hasWork = false;
	std::atomic<bool> stopping = false;
	std::thread thread;
};

} // namespace quelvar
