#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <variant>

namespace quelvar::platform {

// The kind of samples that a stream takes as they are. Each device has its own.
enum class SampleType { Float32, Int16, Int32, Other };

struct RenderFormat {
	uint32_t sampleRate = 0;
	uint32_t channels = 0;
	SampleType sampleType = SampleType::Other;
};

// Sound on its way to an output device, in that device's own format. The system mixes it with all other streams
// and queues up to a second of it.
//
// It is opened and destroyed on one thread. In between any thread may use it, one at a time, and is not kept
// waiting. Once a call has failed, as when the device is gone, only a new stream can play again.
class RenderStream {
public:
	virtual ~RenderStream() = default;

	virtual RenderFormat format() const = 0;
	// How many more frames the queue takes. Empty on a failure.
	virtual std::optional<uint32_t> freeFrames() = 0;
	// Queues interleaved frames, or as much silence for null. They must fit.
	virtual bool write(const void *samples, uint32_t frames) = 0;
};

enum class RenderStep { Connect, FindDevice, Activate, ReadFormat, Initialize, ReadBufferSize, GetRenderer, Start };

struct RenderFailure {
	RenderStep step;
	uint32_t code = 0; // The sound system's own error code.
};

using RenderResult = std::variant<std::unique_ptr<RenderStream>, RenderFailure>;

// The id is "default", or one that OBS lists for a monitoring device. May take a while.
RenderResult openRenderStream(const std::string &deviceId);

} // namespace quelvar::platform
