/*
 * Plays tones through render streams, records the test device and measures how loud each tone
 * arrives. A thread per tone keeps its stream filled while the test thread records and compares.
 * Levels are fractions of full scale, and sound already queued is heard for a while after a
 * change, so the comparisons are repeated until they hold.
 */
#include "platform/render-stream.hpp"

#include "platform/cable.hpp"
#include "support/poll.hpp"

#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <limits>
#include <numbers>

namespace quelvar::test {
namespace {

using namespace platform;

constexpr uint32_t rate = 48000;
// A cycle takes 48 frames at 1000 Hz and 24 at 2000 Hz, so 96 frames hold two and four. That keeps
// one tone out of the other's measured level.
constexpr size_t slice = 96; // Holds whole cycles of each tone.

// Throws if the stream could not be opened, which fails the test.
std::unique_ptr<RenderStream> open(const std::string &deviceId)
{
	return std::get<std::unique_ptr<RenderStream>>(openRenderStream(deviceId));
}

// In radians: frame 12 at 1000 Hz is a quarter of a cycle, or pi / 2.
double phaseAt(size_t frame, double frequency)
{
	return 2 * std::numbers::pi * frequency * static_cast<double>(frame) / rate;
}

// Samples of the stream's kind.
template <typename Sample>
std::vector<Sample> samplesOf(const std::vector<double> &values)
{
	std::vector<Sample> samples;
	for (const double value : values) {
		// Integers are scaled to their largest value: 0.4 becomes 13107 as int16_t.
		if constexpr (std::is_floating_point_v<Sample>)
			samples.push_back(static_cast<Sample>(value));
		else
			samples.push_back(static_cast<Sample>(std::lround(value * std::numeric_limits<Sample>::max())));
	}
	return samples;
}

std::vector<uint8_t> bytesOf(const std::vector<double> &values, SampleType type)
{
	const auto bytes = [](const auto &samples) {
		const auto *begin = reinterpret_cast<const uint8_t *>(samples.data());
		return std::vector<uint8_t>(begin, begin + samples.size() * sizeof(samples[0]));
	};
	if (type == SampleType::Int16)
		return bytes(samplesOf<int16_t>(values));
	if (type == SampleType::Int32)
		return bytes(samplesOf<int32_t>(values));
	// Any other type is taken for float, so a test must first rule out SampleType::Other.
	return bytes(samplesOf<float>(values));
}

// Keeps the stream full of a tone on its left channel, from a thread that knows nothing of the sound system.
std::jthread playTone(RenderStream &stream, double frequency, double level)
{
	// Holds a reference to the stream, so the thread has to be declared after it and thus joined
	// before it is destroyed.
	return std::jthread([&stream, frequency, level](const std::stop_token &stop) {
		// A tenth of a second, which is 100 cycles of 1000 Hz, so repeated blocks join without a
		// click. The right channel keeps its zeros.
		std::vector<double> tone(2 * 4800);
		for (size_t frame = 0; frame < 4800; ++frame)
			tone[2 * frame] = level * std::sin(phaseAt(frame, frequency));
		const std::vector<uint8_t> samples = bytesOf(tone, stream.format().sampleType);
		for (; !stop.stop_requested(); std::this_thread::sleep_for(10ms)) {
			// An empty result compares as less, so a stream that reports no room is not written
			// to.
			if (stream.freeFrames() >= 4800U) {
				// For a level of zero a null pointer is passed, which the stream must play as
				// silence.
				EXPECT_TRUE(stream.write(level > 0 ? samples.data() : nullptr, 4800));
			}
		}
	});
}

// The median passes over the gaps of a busy machine.
double levelOf(const std::vector<float> &recording, size_t channel, double frequency)
{
	std::vector<double> levels;
	for (size_t start = 0; start + slice <= recording.size() / 2; start += slice) {
		// Correlates the slice with the wanted frequency. A sine of 0.4 gives a sum of 0.4 * 96 /
		// 2 = 19.2, and 2 * 19.2 / 96 is 0.4 again.
		std::complex<double> sum;
		for (size_t frame = start; frame < start + slice; ++frame)
			sum += std::polar(1.0, phaseAt(frame, frequency)) * double{recording[2 * frame + channel]};
		levels.push_back(2 * std::abs(sum) / slice);
	}
	std::ranges::sort(levels);
	return levels.at(levels.size() / 2);
}

bool comesToHear(double levelAt1000, double levelAt2000)
{
	// Each round records half a second anew. The right channel must stay silent, which shows that
	// channels are not mixed.
	return pollUntil([&] {
		const std::vector<float> recording = recordCable(rate / 2);
		return std::abs(levelOf(recording, 0, 1000) - levelAt1000) < 0.005 &&
		       std::abs(levelOf(recording, 0, 2000) - levelAt2000) < 0.005 &&
		       levelOf(recording, 1, 1000) < 0.005;
	});
}

TEST(RenderStream, TonesAreHeardAtTheirLevelsAndMix)
{
	// Opened once as the default and once by its id, both streams must end up on the same device.
	const std::unique_ptr<RenderStream> first = open("default");
	const std::unique_ptr<RenderStream> second = open(cableDeviceId());
	ASSERT_EQ(first->format().sampleRate, rate);
	ASSERT_EQ(first->format().channels, 2U);
	ASSERT_NE(first->format().sampleType, SampleType::Other);

	std::jthread voice = playTone(*first, 1000, 0.4);
	EXPECT_TRUE(comesToHear(0.4, 0));
	const std::jthread music = playTone(*second, 2000, 0.3);
	EXPECT_TRUE(comesToHear(0.4, 0.3));
	// Stops and joins the old thread first. Assigning the new one directly would start it while
	// the old one still writes to the same stream.
	voice = {};
	voice = playTone(*first, 1000, 0);
	EXPECT_TRUE(comesToHear(0, 0.3));
}

TEST(RenderStream, QueuesAboutASecond)
{
	const std::unique_ptr<RenderStream> stream = open("default");
	const uint32_t room = stream->freeFrames().value();
	// One second is 48000 frames, give or take 2400.
	EXPECT_NEAR(room, rate, rate / 20);
	EXPECT_TRUE(stream->write(nullptr, room));
	EXPECT_TRUE(pollUntil([&stream] { return stream->freeFrames() > rate / 2; }));
}

TEST(RenderStream, AnUnknownDeviceIsNotReplacedByAnother)
{
	for (const std::string &id : {std::string("{0.0.0.00000000}.{没有这个设备}"), std::string(3000, 'x')}) {
		const RenderResult result = openRenderStream(id);
		ASSERT_TRUE(std::holds_alternative<RenderFailure>(result)) << id.size();
		// The failure must name the search for the device, not a later step on a fallback.
		EXPECT_EQ(std::get<RenderFailure>(result).step, RenderStep::FindDevice);
		EXPECT_NE(std::get<RenderFailure>(result).code, 0U);
	}
}

} // namespace
} // namespace quelvar::test
