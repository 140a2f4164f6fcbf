#pragma once

#include "platform/owned.hpp"
#include "platform/render-stream.hpp"

#include <media-io/audio-resampler.h>
#include <obs.h>

#include <QString>

namespace quelvar {

// Turns one source's packets into what one render stream takes.
class DeviceStream {
public:
	// The stream, or why there is none.
	using Result = std::variant<DeviceStream, QString>;

	static Result make(platform::RenderResult opened, const obs_audio_info &packetFormat);

	// Queues as much of the packet as fits and drops the rest. False when the stream has failed for good.
	[[nodiscard]] bool play(const audio_data &packet, float volume, bool muted);

private:
	DeviceStream() = default;

	std::unique_ptr<platform::RenderStream> device;
	platform::Owned<audio_resampler_t, audio_resampler_destroy> resampler;
	uint32_t deviceChannels = 0;
	platform::SampleType sampleType = platform::SampleType::Other;
};

} // namespace quelvar
