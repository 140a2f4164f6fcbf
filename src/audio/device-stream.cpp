/*
 * Turns OBS's planar float packets into the samples a device takes and plays them. make checks an
 * opened render stream's format and builds a resampler for it, or returns a message naming the
 * step that failed. play then resamples a packet, cuts it to the room in the device's buffer,
 * applies the volume and writes it. The sample type and channel count stored by make decide how
 * play counts and scales samples, so they must match what the resampler writes.
 */
#include "audio/device-stream.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <span>

namespace quelvar {
namespace {

// Within this distance of 1 the samples go out untouched; at 16-bit full scale it is about 3 steps
// of 32767.
constexpr float inaudibleVolumeChange = 0.0001F;

const char *failureText(platform::RenderStep step)
{
	using enum platform::RenderStep;
	switch (step) {
	case Connect:
		return "无法创建设备枚举器";
	case FindDevice:
		return "无法获取设备";
	case Activate:
		return "无法激活设备";
	case ReadFormat:
		return "无法获取混音格式";
	case Initialize:
		return "无法初始化音频客户端";
	case ReadBufferSize:
		return "无法获取缓冲区大小";
	case GetRenderer:
		return "无法获取渲染客户端";
	case Start:
		break;
	}
	return "无法启动音频";
}

// libobs has at most one layout for each number of channels. Going by the number, and not by the device's
// channel mask, which may contradict it, the resampler's frames always have the device's size.
std::optional<speaker_layout> layoutOf(uint32_t channels)
{
	// Six channels give 5.1 and eight give 7.1, but seven match no layout, and make then refuses
	// the device.
	for (const speaker_layout layout : {SPEAKERS_MONO, SPEAKERS_STEREO, SPEAKERS_2POINT1, SPEAKERS_4POINT0,
					    SPEAKERS_4POINT1, SPEAKERS_5POINT1, SPEAKERS_7POINT1}) {
		if (get_audio_channels(layout) == channels)
			return layout;
	}
	return std::nullopt;
}

// The resampler writes the device's own samples. As in OBS's monitoring, the kind decides how a down-mix is
// scaled: into float it is not, into integers it is scaled to leave no room for clipping.
std::optional<audio_format> obsFormatOf(platform::SampleType type)
{
	using enum platform::SampleType;
	switch (type) {
	case Float32:
		return AUDIO_FORMAT_FLOAT;
	case Int16:
		return AUDIO_FORMAT_16BIT;
	case Int32:
		return AUDIO_FORMAT_32BIT;
	case Other:
		break;
	}
	return std::nullopt;
}

template <typename Sample>
void scale(uint8_t *data, size_t count, float volume)
{
	const std::span samples(reinterpret_cast<Sample *>(data), count);
	for (Sample &sample : samples) {
		if constexpr (std::is_floating_point_v<Sample>) {
			sample *= volume;
		} else {
			// Double holds 32-bit samples exactly. The clamp must precede the cast, which is
			// undefined out of range: a 16-bit 20000 at volume 2 gives 40000 and is stored as
			// 32767.
			constexpr double lowest = std::numeric_limits<Sample>::lowest();
			constexpr double highest = std::numeric_limits<Sample>::max();
			sample = static_cast<Sample>(std::clamp(std::round(sample * double{volume}), lowest, highest));
		}
	}
}

void scale(platform::SampleType type, uint8_t *data, size_t count, float volume)
{
	using enum platform::SampleType;
	if (type == Float32)
		scale<float>(data, count, volume);
	else if (type == Int16)
		scale<int16_t>(data, count, volume);
	else if (type == Int32)
		scale<int32_t>(data, count, volume);
}

} // namespace

DeviceStream::Result DeviceStream::make(platform::RenderResult opened, const obs_audio_info &packetFormat)
{
	if (const auto *failure = std::get_if<platform::RenderFailure>(&opened))
		return QString::asprintf("%s: 0x%08X", failureText(failure->step), failure->code);

	DeviceStream stream;
	stream.device = std::get<std::unique_ptr<platform::RenderStream>>(std::move(opened));
	const platform::RenderFormat format = stream.device->format();
	const std::optional<audio_format> sampleFormat = obsFormatOf(format.sampleType);
	if (!sampleFormat)
		return QString("不支持的混音格式: 不是 32 位浮点");
	const std::optional<speaker_layout> layout = layoutOf(format.channels);
	if (!layout)
		return QString("不支持的混音格式: %1 声道").arg(format.channels);

	const resample_info from = {packetFormat.samples_per_sec, AUDIO_FORMAT_FLOAT_PLANAR, packetFormat.speakers};
	const resample_info to = {format.sampleRate, *sampleFormat, *layout};
	// The destination comes first in this call, the source second.
	stream.resampler.reset(audio_resampler_create(&to, &from));
	if (!stream.resampler)
		return QString("无法创建重采样器");
	stream.deviceChannels = format.channels;
	stream.sampleType = format.sampleType;
	return stream;
}

bool DeviceStream::play(const audio_data &packet, float volume, bool muted)
{
	// These will point into the resampler's own memory, so scaling in place leaves the packet
	// alone. Interleaved output uses only the first plane.
	std::array<uint8_t *, MAX_AV_PLANES> output{};
	uint32_t resampled = 0;
	uint64_t delay = 0;
	// A packet that cannot be resampled is lost, but the stream is kept, hence true.
	if (!audio_resampler_resample(resampler.get(), output.data(), &resampled, &delay, packet.data, packet.frames))
		return true;

	const std::optional<uint32_t> room = device->freeFrames();
	if (!room)
		return false;
	// With 480 frames resampled and room for 300, the last 180 are dropped.
	const uint32_t frames = std::min(resampled, *room);
	if (frames == 0)
		return true;
	// Comes after resampling because the frame count must be at the device's rate.
	if (muted)
		return device->write(nullptr, frames);

	// The samples are interleaved, so 480 stereo frames are 960 of them.
	if (std::abs(volume - 1) > inaudibleVolumeChange)
		scale(sampleType, output[0], size_t{frames} * deviceChannels, volume);
	return device->write(output[0], frames);
}

} // namespace quelvar
