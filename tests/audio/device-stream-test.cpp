#include "audio/device-stream.hpp"

#include "support/qt.hpp"

namespace quelvar::test {
namespace {

using platform::RenderFormat;
using testing::Each;
using testing::ElementsAre;

constexpr obs_audio_info stereo = {48000, SPEAKERS_STEREO};

struct FakeDevice : platform::RenderStream {
	RenderFormat mixFormat;
	std::optional<uint32_t> room = 48000;
	std::vector<float> queued;

	RenderFormat format() const override { return mixFormat; }
	std::optional<uint32_t> freeFrames() override { return room; }
	bool write(const void *samples, uint32_t frames) override
	{
		for (size_t index = 0; index < size_t{frames} * mixFormat.channels; ++index)
			queued.push_back(samples ? static_cast<const float *>(samples)[index] : 0);
		return true;
	}
};

struct Packets : testing::Test {
	FakeDevice *device = nullptr;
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
		packet.data[0] = reinterpret_cast<uint8_t *>(left.data());
		packet.data[1] = reinterpret_cast<uint8_t *>(right.data());
		packet.frames = static_cast<uint32_t>(left.size());
		return std::get<DeviceStream>(stream).play(packet, volume, muted);
	}
};

TEST_F(Packets, AreInterleavedAndScaledOrSilenced)
{
	open({48000, 2, true});
	play({0.5, 0.25}, {-1, 0.125}, 0.99995F);
	EXPECT_THAT(device->queued, ElementsAre(0.5, -1, 0.25, 0.125));
	play({0.5, 0.25}, {-1, 0.125}, 0.5);
	EXPECT_THAT(device->queued, ElementsAre(0.25, -0.5, 0.125, 0.0625));
	play({0.5, 0.25}, {-1, 0.125}, 1, true);
	EXPECT_THAT(device->queued, ElementsAre(0, 0, 0, 0));
}

TEST_F(Packets, WhatDoesNotFitIsDroppedAndNeverPlayedLater)
{
	open({48000, 2, true});
	device->room = 0;
	EXPECT_TRUE(play({1, 1}, {1, 1}));
	EXPECT_THAT(device->queued, ElementsAre());
	device->room = 1;
	EXPECT_TRUE(play({0.5, 0.25}, {-1, 0.125}));
	EXPECT_THAT(device->queued, ElementsAre(0.5, -1));
	device->room.reset();
	EXPECT_FALSE(play({1}, {1}));
}

TEST_F(Packets, TakeTheRateAndTheChannelsOfTheDevice)
{
	const std::vector<float> left(4800, 0.5);
	const std::vector<float> right(4800, 0.25);
	for (const uint32_t channels : {2, 3, 4, 5, 6, 8}) {
		SCOPED_TRACE(channels);
		open({44100, channels, true});
		play(left, right);
		play(left, right);
		ASSERT_EQ(device->queued.size(), 4410 * channels);
		const std::vector<float> lastFrame(device->queued.end() - channels, device->queued.end());
		EXPECT_NEAR(lastFrame[0], 0.5, 0.001);
		EXPECT_NEAR(lastFrame[1], 0.25, 0.001);
		EXPECT_THAT(std::vector(lastFrame.begin() + 2, lastFrame.end()), Each(0));
	}
}

TEST_F(Packets, NeverReachADeviceThatTheyWouldNotFit)
{
	for (const RenderFormat format : {RenderFormat{48000, 2, false}, {48000, 7, true}, {48000, 16, true}}) {
		open(format);
		EXPECT_THAT(stream, testing::VariantWith<QString>(HasText("不支持的混音格式")));
	}
	EXPECT_THAT(DeviceStream::make(platform::RenderFailure{platform::RenderStep::Activate, 0x88890004}, stereo),
		    testing::VariantWith<QString>(HasText("无法激活设备: 0x88890004")));
}

} // namespace
} // namespace quelvar::test
