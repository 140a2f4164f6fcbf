#include "platform/render-stream.hpp"

#include "platform/owned.hpp"

#include <pulse/pulseaudio.h>

#include <algorithm>
#include <chrono>
#include <cstring>

namespace quelvar::platform {
namespace {

using namespace std::chrono_literals;

constexpr auto longestWait = 5s;
constexpr pa_usec_t devicePeriod = 10 * PA_USEC_PER_MSEC;

// OBS lists a sink under the name of its monitor.
std::string sinkName(const std::string &deviceId)
{
	if (deviceId == "default")
		return "@DEFAULT_SINK@";
	return deviceId.ends_with(".monitor") ? deviceId.substr(0, deviceId.rfind('.')) : deviceId;
}

// What a stream asks for: the device's own kind when this system writes it, else float, which the sound server
// converts.
SampleType sampleTypeOf(const pa_sample_spec &samples)
{
	switch (samples.format) {
	case PA_SAMPLE_S16NE:
		return SampleType::Int16;
	case PA_SAMPLE_S32NE:
		return SampleType::Int32;
	default:
		return SampleType::Float32;
	}
}

void disconnect(pa_context *context)
{
	pa_context_disconnect(context);
	pa_context_unref(context);
}

// Each stream has a connection of its own, whose loop runs only inside the stream's calls: no thread, no lock.
class PulseStream final : public RenderStream {
public:
	std::optional<RenderFailure> open(const std::string &sink);

	RenderFormat format() const override
	{
		return {sampleSpec.rate, sampleSpec.channels, sampleTypeOf(sampleSpec)};
	}
	std::optional<uint32_t> freeFrames() override;
	bool write(const void *samples, uint32_t frames) override;

private:
	bool connect();
	bool readSinkFormat(const std::string &sink);
	bool startPlayback(const std::string &sink);

	template <typename Condition>
	void runWhile(Condition isPending)
	{
		const auto deadline = std::chrono::steady_clock::now() + longestWait;
		while (isPending() && std::chrono::steady_clock::now() < deadline) {
			pa_mainloop_prepare(loop.get(), 100 * PA_USEC_PER_MSEC);
			pa_mainloop_poll(loop.get());
			pa_mainloop_dispatch(loop.get());
		}
	}

	Owned<pa_mainloop, pa_mainloop_free> loop{pa_mainloop_new()};
	Owned<pa_context, disconnect> context{pa_context_new(pa_mainloop_get_api(loop.get()), "Quelvar")};
	Owned<pa_stream, pa_stream_unref> stream;
	pa_sample_spec sampleSpec{};
};

std::optional<RenderFailure> PulseStream::open(const std::string &sink)
{
	const auto failure = [this](RenderStep step) {
		return RenderFailure{step, static_cast<uint32_t>(pa_context_errno(context.get()))};
	};
	if (!connect())
		return failure(RenderStep::Connect);
	if (!readSinkFormat(sink))
		return failure(RenderStep::FindDevice);
	if (!startPlayback(sink))
		return failure(RenderStep::Start);
	return std::nullopt;
}

bool PulseStream::connect()
{
	if (!context || pa_context_connect(context.get(), nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0)
		return false;
	runWhile([this] { return pa_context_get_state(context.get()) < PA_CONTEXT_READY; });
	return pa_context_get_state(context.get()) == PA_CONTEXT_READY;
}

bool PulseStream::readSinkFormat(const std::string &sink)
{
	// The device's own samples, as OBS's monitoring takes them here. They decide how a down-mix is scaled, so
	// that both sound alike: into integers it is scaled to leave no room for clipping.
	const auto receive = [](pa_context *, const pa_sink_info *info, int, void *result) {
		if (!info)
			return;
		pa_sample_spec &wanted = *static_cast<pa_sample_spec *>(result);
		wanted = {PA_SAMPLE_FLOAT32NE, info->sample_spec.rate, info->sample_spec.channels};
		if (sampleTypeOf(info->sample_spec) != SampleType::Float32)
			wanted.format = info->sample_spec.format;
	};
	const Owned<pa_operation, pa_operation_unref> query(
		pa_context_get_sink_info_by_name(context.get(), sink.c_str(), receive, &sampleSpec));
	runWhile([&query] { return query && pa_operation_get_state(query.get()) == PA_OPERATION_RUNNING; });
	return sampleSpec.channels > 0;
}

bool PulseStream::startPlayback(const std::string &sink)
{
	pa_channel_map order{};
	pa_channel_map_init_extend(&order, sampleSpec.channels, PA_CHANNEL_MAP_WAVEEX);
	stream.reset(pa_stream_new(context.get(), "Audio output", &sampleSpec, &order));

	// The device's period is the queue's length less two requests. Large requests also spare both sides messages.
	const auto period = static_cast<uint32_t>(pa_usec_to_bytes(devicePeriod, &sampleSpec));
	const auto second = static_cast<uint32_t>(pa_bytes_per_second(&sampleSpec));
	const pa_buffer_attr buffer = {.maxlength = UINT32_MAX,
				       .tlength = second,
				       .prebuf = period,
				       .minreq = (second - period) / 2,
				       .fragsize = UINT32_MAX};
	// When the device goes, the sound must not move on to the loudspeakers.
	if (!stream ||
	    pa_stream_connect_playback(stream.get(), sink.c_str(), &buffer, PA_STREAM_DONT_MOVE, nullptr, nullptr) < 0)
		return false;
	runWhile([this] { return pa_stream_get_state(stream.get()) == PA_STREAM_CREATING; });
	return pa_stream_get_state(stream.get()) == PA_STREAM_READY;
}

std::optional<uint32_t> PulseStream::freeFrames()
{
	while (pa_mainloop_iterate(loop.get(), 0, nullptr) > 0) {
	}
	if (pa_stream_get_state(stream.get()) != PA_STREAM_READY)
		return std::nullopt;
	return pa_stream_writable_size(stream.get()) / pa_frame_size(&sampleSpec);
}

bool PulseStream::write(const void *samples, uint32_t frames)
{
	const size_t total = frames * pa_frame_size(&sampleSpec);
	for (size_t done = 0, size = 0; done < total; done += size) {
		void *buffer = nullptr;
		size = total - done;
		if (pa_stream_begin_write(stream.get(), &buffer, &size) < 0)
			return false;
		size = std::min(size, total - done);
		if (samples)
			std::memcpy(buffer, static_cast<const char *>(samples) + done, size);
		else
			std::memset(buffer, 0, size);
		if (pa_stream_write(stream.get(), buffer, size, nullptr, 0, PA_SEEK_RELATIVE) < 0)
			return false;
	}
	while (pa_context_is_pending(context.get()) > 0 && pa_mainloop_iterate(loop.get(), 0, nullptr) > 0) {
	}
	return true;
}

} // namespace

RenderResult openRenderStream(const std::string &deviceId)
{
	auto stream = std::make_unique<PulseStream>();
	if (const auto failed = stream->open(sinkName(deviceId)))
		return *failed;
	return stream;
}

} // namespace quelvar::platform
