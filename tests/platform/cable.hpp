#pragma once

#include <string>
#include <vector>

// The test desktop's only sound device, as this system sees it.
namespace quelvar::test {

// The id that OBS would list.
std::string cableDeviceId();

// The next frames that it plays: interleaved stereo at 48 kHz.
std::vector<float> recordCable(size_t frames);

} // namespace quelvar::test
