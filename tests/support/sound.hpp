#pragma once

#include "support/test-files.hpp"

#include <obs.hpp>

#include <QProcess>

#include <atomic>
#include <chrono>
#include <thread>

namespace quelvar::test {

// A sound server for this test alone, at first without a device. While it lives, everything connects to it.
class SoundServer {
public:
	SoundServer();
	~SoundServer();

	// Adds a null sink, and returns the id that OBS gives it.
	QString addDevice(const QString &name, const QString &description) const;
	void removeDevices() const;

	// How many streams are open on all its devices.
	qsizetype streamCount() const;
	qint64 processId() const { return process.processId(); }

private:
	TestFolder folder;
	QProcess process;
	QByteArray previousAddress;
};

// An audio source of the given type, which delivers a 1 kHz tone from a thread of its own as a microphone would.
class ToneSource {
public:
	using Clock = std::chrono::steady_clock;

	explicit ToneSource(const QString &name, const char *type = "tone");

	// Has one packet of 10 ms delivered on the calling thread.
	static void deliverPacket(obs_source_t *source, float amplitude);

	const OBSSourceAutoRelease source;
	std::atomic<float> amplitude = 0;
	std::atomic<Clock::time_point> lastOnset; // When the first packet after a silence was delivered.

private:
	void run(const std::stop_token &stop);

	std::jthread thread;
};

} // namespace quelvar::test
