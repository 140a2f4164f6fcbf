/*
 * Gives tests two views of the sound that is played: the id of the default output, and a recording
 * from the default input. Both functions open their own COM scope and get their endpoint from
 * defaultDevice, so neither depends on an earlier call of the other. A failed Core Audio call
 * leaves them as an exception thrown by check.
 */
#include "platform/cable.hpp"

#include "platform/owned.hpp"
#include "platform/windows/com.hpp"
#include "platform/windows/wide.hpp"

#include <audioclient.h>
#include <mmdeviceapi.h>
#include <mmreg.h>
#include <wrl/client.h>

#include <stdexcept>

namespace quelvar::test {
namespace {

using Microsoft::WRL::ComPtr;

void check(HRESULT result)
{
	if (FAILED(result))
		throw std::runtime_error("Core Audio failed with " + std::to_string(result));
}

// Under Wine the default input is the monitor of the default output.
ComPtr<IMMDevice> defaultDevice(EDataFlow flow)
{
	ComPtr<IMMDeviceEnumerator> enumerator;
	check(CoCreateInstance(__uuidof(MMDeviceEnumerator), nullptr, CLSCTX_ALL,
			       IID_PPV_ARGS(enumerator.GetAddressOf())));
	ComPtr<IMMDevice> device;
	check(enumerator->GetDefaultAudioEndpoint(flow, eConsole, device.GetAddressOf()));
	return device;
}

} // namespace

std::string cableDeviceId()
{
	const platform::ComScope com(COINIT_MULTITHREADED);
	wchar_t *id = nullptr;
	check(defaultDevice(eRender)->GetId(&id));
	// GetId hands over a string that the caller must free with CoTaskMemFree. The temporary owner
	// lives to the end of the statement, so the text is converted before it goes.
	return platform::fromWide(platform::Owned<wchar_t, CoTaskMemFree>(id).get());
}

std::vector<float> recordCable(size_t frames)
{
	// Declared first so that it is destroyed last, after the COM pointers below have let go of
	// their objects.
	const platform::ComScope com(COINIT_MULTITHREADED);
	ComPtr<IAudioClient> client;
	check(defaultDevice(eCapture)->Activate(__uuidof(IAudioClient), CLSCTX_ALL, nullptr,
						reinterpret_cast<void **>(client.GetAddressOf())));
	// Two channels of 32-bit float make 8 bytes a frame, hence 48000 * 8 = 384000 bytes a second.
	const WAVEFORMATEX format = {WAVE_FORMAT_IEEE_FLOAT, 2, 48000, 48000 * 8, 8, 32, 0};
	// The buffer length counts units of 100 ns, so 10'000'000 is one second.
	check(client->Initialize(AUDCLNT_SHAREMODE_SHARED, 0, 10'000'000, 0, &format, nullptr));
	ComPtr<IAudioCaptureClient> capture;
	check(client->GetService(IID_PPV_ARGS(capture.GetAddressOf())));
	check(client->Start());

	std::vector<float> samples;
	while (samples.size() < frames * 2) {
		BYTE *data = nullptr;
		UINT32 count = 0;
		DWORD flags = 0;
		// An empty buffer is a success code, not a failure: check lets it pass, count stays 0 and
		// nothing is appended.
		check(capture->GetBuffer(&data, &count, &flags, nullptr, nullptr));
		samples.insert(samples.end(), reinterpret_cast<float *>(data),
			       reinterpret_cast<float *>(data) + count * 2);
		check(capture->ReleaseBuffer(count));
		Sleep(count == 0 ? 5 : 0);
	}
	// The last packet may overshoot: for 100 frames, a first packet of 480 leaves 960 floats,
	// which are cut to 200.
	samples.resize(frames * 2);
	return samples;
}

} // namespace quelvar::test
