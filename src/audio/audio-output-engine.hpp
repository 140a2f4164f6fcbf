#pragma once

#include "audio/stream-keeper.hpp"

#include <obs.hpp>

#include <QString>

#include <list>

namespace quelvar {

// Plays one of OBS's mix tracks on an output device. It does not tap the finished mix, which OBS delays: each
// active source on the track gets a stream of its own, and the system mixes them.
//
// libobs holds its source list's mutex and a signal's mutex when it calls in here. The engine therefore never
// enumerates, connects, disconnects or releases a source while it holds its own.
class AudioOutputEngine {
public:
	// The track counts from 0. The listener is called on another thread whenever isWaitingForDevice changes.
	AudioOutputEngine(int track, const QString &deviceId, const QString &deviceName,
			  std::function<void()> listener = {});
	~AudioOutputEngine();

	// Runs only when the device can be opened; otherwise it gives the reason.
	[[nodiscard]] std::optional<QString> start();
	void stop();

	// The device has gone while the output runs. The output plays again as soon as it is back.
	bool isWaitingForDevice() const { return keeper.isWaitingForDevice(); }

private:
	// Passes a source's sound on for as long as it lives.
	class SourceCapture {
	public:
		SourceCapture(AudioOutputEngine &owner, obs_source_t *source);
		SourceCapture(const SourceCapture &) = delete;
		SourceCapture &operator=(const SourceCapture &) = delete;
		~SourceCapture();

		const OBSSource source;

	private:
		static void audioCaptureCallback(void *capture, obs_source_t *source, const audio_data *audio,
						 bool muted);

		AudioOutputEngine &owner;
		const std::shared_ptr<StreamSlot> slot;
	};
	using Captures = std::list<SourceCapture>;

	static bool attachEnumeratedSource(void *engine, obs_source_t *source);
	static void onSourceAdded(void *engine, calldata_t *data);
	static void onSourceRemoved(void *engine, calldata_t *data);

	bool isPlayingOnTrack(obs_source_t *source) const;
	bool isEligibleSource(obs_source_t *source) const;
	Captures::iterator findCapture(const obs_source_t *source);
	void attachSource(obs_source_t *source);
	void detachSource(obs_source_t *source);

	const uint32_t mixerMask;
	StreamKeeper keeper;
	std::vector<OBSSignal> connections; // Empty unless the engine runs.
	std::mutex capturesMutex;
	Captures captures;
};

} // namespace quelvar
