/*
 * Records what the test sink plays by reading raw samples from parec through a pipe.
 */
#include "platform/cable.hpp"

#include "platform/owned.hpp"

#include <cstdio>

namespace quelvar::test {

std::string cableDeviceId()
{
	return "cable.monitor";
}

std::vector<float> recordCable(size_t frames)
{
	const platform::Owned<FILE, pclose> recorder(
		popen("parec -d cable.monitor --format=float32le --rate=48000 --channels=2 --latency-msec=20", "r"));
	std::vector<float> samples(frames * 2);
	// Cuts off what was not filled, so a short recording does not end in false silence.
	samples.resize(std::fread(samples.data(), sizeof(float), samples.size(), recorder.get()));
	return samples;
}

} // namespace quelvar::test
