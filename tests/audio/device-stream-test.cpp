/*
 * Feeds OBS audio packets to a DeviceStream and looks at the samples that reach a fake device.
 * open() gives the fake its mix format and hands it to the stream, and play() sends one planar
 * stereo packet and leaves only that packet's output in the queue. The tests cover volume and
 * muting, a full device, resampling, down-mixing and the formats that are refused.
 */
#include "audio/device-stream.hpp"

#include "support/qt.hpp"

#include <numbers>

namespace quelvar::test {
namespace {

using platform::RenderFormat;
using enum platform::SampleType;
using testing::Each;
using testing::ElementsAre;

constexpr obs_audio_info stereo = {48000, SPEAKERS_STEREO};

struct FakeDevice : platform::RenderStream {
	RenderFormat mixFormat;
	// Free space in frames. Empty stands for a device that can no longer be asked, which play()
	// reports as false.
	std::optional<uint32_t> room = 48000;
	std::vector<float> queued;

	RenderFormat format() const override { return mixFormat; }
	std::optional<uint32_t> freeFrames() override { return room; }
	// Keeps each sample as a fraction of full scale.
	bool write(const void *samples, uint32_t frames) override
	{
		// A null buffer asks for silence and is recorded as zeros.
		for (size_t index = 0; index < size_t{frames} * mixFormat.channels; ++index)
			queued.push_back(samples ? sampleAt(samples, index) : 0);
		return true;
	}

	float sampleAt(const void *samples, size_t index) const
	{
		// Dividing by the magnitude of the lowest integer maps -32768 to -1 and 32767 to about
		// 0.99997, so one expectation serves every format.
		switch (mixFormat.sampleType) {
		case Int16:
			return static_cast<float>(static_cast<const int16_t *>(samples)[index] / 32768.0);
		case Int32:
			return static_cast<float>(static_cast<const int32_t *>(samples)[index] / 2147483648.0);
		default:
			return static_cast<const float *>(samples)[index];
		}
	}
};

struct Packets : testing::Test {
	// Owned by the stream. It is valid until the next open(), and only if the format was accepted.
	FakeDevice *device = nullptr;
	// Holds either a stream or the text of an error. It starts as an error, so calling play()
	// before open() throws from std::get.
	DeviceStream::Result stream = QString();

	void open(const RenderFormat &format)
	{
		auto fake = std::make_unique<FakeDevice>();
		fake->mixFormat = format;
		device = fake.get();
		stream = DeviceStream::make(std::move(fake), stereo);
	}

	bool play(std::vector<float> left, std::vector<float> right, float volume = 1, bool muted = false)
	{
		device->queued.clear();
		audio_data packet{};
		// One array per channel. The frame count comes from the left one, so the right must be at
		// least as long.
		packet.data[0] = reinterpret_cast<uint8_t *>(left.data());
		packet.data[1] = reinterpret_cast<uint8_t *>(right.data());
		packet.frames = static_cast<uint32_t>(left.size());
		return std::get<DeviceStream>(stream).play(packet, volume, muted);
	}
};

TEST_F(Packets, AreInterleavedAndScaledOrSilenced)
{
	open({48000, 2, Float32});
	// A volume this close to 1 counts as 1. Multiplied out, 0.5 would become 0.499975 and fail the
	// exact comparison.
	play({0.5, 0.25}, {-1, 0.125}, 0.99995F);
	EXPECT_THAT(device->queued, ElementsAre(0.5, -1, 0.25, 0.125));
	play({0.5, 0.25}, {-1, 0.125}, 0.5);
	EXPECT_THAT(device->queued, ElementsAre(0.25, -0.5, 0.125, 0.0625));
	// Muting still writes both frames, as zeros.
	play({0.5, 0.25}, {-1, 0.125}, 1, true);
	EXPECT_THAT(device->queued, ElementsAre(0, 0, 0, 0));
}

TEST_F(Packets, WhatDoesNotFitIsDroppedAndNeverPlayedLater)
{
	open({48000, 2, Float32});
	device->room = 0;
	EXPECT_TRUE(play({1, 1}, {1, 1}));
	EXPECT_THAT(device->queued, ElementsAre());
	// Room for one frame takes the first frame of the new packet. The 1s of the packet dropped
	// before do not reappear.
	device->room = 1;
	EXPECT_TRUE(play({0.5, 0.25}, {-1, 0.125}));
	EXPECT_THAT(device->queued, ElementsAre(0.5, -1));
	device->room.reset();
	EXPECT_FALSE(play({1}, {1}));
}

TEST_F(Packets, TakeTheRateAndTheChannelsOfTheDevice)
{
	// 4800 frames at 48000 Hz last 100 ms, which is 4410 frames at 44100 Hz.
	const std::vector<float> left(4800, 0.5);
	const std::vector<float> right(4800, 0.25);
	for (const uint32_t channels : {2, 3, 4, 5, 6, 8}) {
		SCOPED_TRACE(channels);
		open({44100, channels, Float32});
		play(left, right);
		// A resampler holds back some samples at first, so only the second packet is measured.
		play(left, right);
		ASSERT_EQ(device->queued.size(), 4410 * channels);
		const std::vector<float> lastFrame(device->queued.end() - channels, device->queued.end());
		EXPECT_NEAR(lastFrame[0], 0.5, 0.001);
		EXPECT_NEAR(lastFrame[1], 0.25, 0.001);
		EXPECT_THAT(std::vector(lastFrame.begin() + 2, lastFrame.end()), Each(0));
	}
}

// As in OBS's monitoring: a down-mix into float is the sum of the channels at -3 dB each, and one into integers
// is scaled so that a full-scale mix does not clip.
TEST_F(Packets, AreMixedDownAsOBSMixesThemForItsMonitoring)
{
	// Two channels of 0.4 add up to 0.8, which at -3 dB is 0.8 / √2 = 0.4 * √2, or about 0.566.
	// For integers the mix is scaled to 0.4, and half the volume makes that 0.2. The last case is
	// not mixed down at all.
	const struct {
		RenderFormat format;
		float volume;
		float expected;
	} cases[] = {
		{{48000, 1, Float32}, 1, 0.4F * std::numbers::sqrt2_v<float>},
		{{48000, 1, Int16}, 1, 0.4F},
		{{48000, 1, Int32}, 0.5F, 0.2F},
		{{48000, 2, Int16}, 0.5F, 0.2F},
	};
	for (const auto &[format, volume, expected] : cases) {
		SCOPED_TRACE(testing::Message()
			     << format.channels << " channels of kind " << static_cast<int>(format.sampleType));
		open(format);
		play(std::vector(480, 0.4F), std::vector(480, 0.4F), volume);
		ASSERT_EQ(device->queued.size(), 480 * format.channels);
		EXPECT_THAT(device->queued, Each(testing::FloatNear(expected, 0.0001F)));
	}
	// Full scale on both sides must come out as 32767 / 32768 and not wrap around to a negative
	// sample.
	open({48000, 1, Int16});
	play(std::vector(480, 1.0F), std::vector(480, 1.0F), 1);
	EXPECT_THAT(device->queued, Each(testing::FloatNear(1, 0.0001F)));
}

TEST_F(Packets, NeverReachADeviceThatTheyWouldNotFit)
{
	for (const RenderFormat format : {RenderFormat{48000, 2, Other}, {48000, 7, Float32}, {48000, 16, Int16}}) {
		open(format);
		EXPECT_THAT(stream, testing::VariantWith<QString>(HasText("不支持的混音格式")));
	}
	EXPECT_THAT(DeviceStream::make(platform::RenderFailure{platform::RenderStep::Activate, 0x88890004}, stereo),
		    testing::VariantWith<QString>(HasText("无法激活设备: 0x88890004")));
}

} // namespace
} // namespace quelvar::test
