#include "platform/render-stream.hpp"

#include "platform/owned.hpp"
#include "platform/windows/com.hpp"
#include "platform/windows/wide.hpp"

#include <audioclient.h>
#include <mmdeviceapi.h>
#include <mmreg.h>
#include <wrl/client.h>

#include <cstring>

namespace quelvar::platform {
namespace {

using Microsoft::WRL::ComPtr;

constexpr REFERENCE_TIME oneSecond = 10'000'000;

RenderFailure failure(RenderStep step, HRESULT result)
{
	return {step, static_cast<uint32_t>(result)};
}

bool isFloat32(const WAVEFORMATEX &format)
{
	// The GUID of a sub-format begins with the plain tag of the same meaning.
	const DWORD tag = format.wFormatTag == WAVE_FORMAT_EXTENSIBLE
				  ? reinterpret_cast<const WAVEFORMATEXTENSIBLE &>(format).SubFormat.Data1
				  : format.wFormatTag;
	return tag == WAVE_FORMAT_IEEE_FLOAT && format.nBlockAlign == format.nChannels * sizeof(float);
}

class WasapiStream final : public RenderStream {
public:
	~WasapiStream() override
	{
		if (client)
			client->Stop();
	}

	std::optional<RenderFailure> activate(const std::string &deviceId);
	std::optional<RenderFailure> start();

	RenderFormat format() const override
	{
		return {mixFormat->nSamplesPerSec, mixFormat->nChannels,
			isFloat32(*mixFormat) ? SampleType::Float32 : SampleType::Other};
	}
	std::optional<uint32_t> freeFrames() override;
	bool write(const void *samples, uint32_t frames) override;

private:
	// While the multithreaded apartment exists, the threads that write are in it without joining it.
	ComScope com{COINIT_MULTITHREADED};
	ComPtr<IAudioClient> client;
	ComPtr<IAudioRenderClient> renderClient;
	Owned<WAVEFORMATEX, CoTaskMemFree> mixFormat;
	UINT32 bufferFrames = 0;
};

std::optional<RenderFailure> WasapiStream::activate(const std::string &deviceId)
{
	ComPtr<IMMDeviceEnumerator> enumerator;
	HRESULT result = CoCreateInstance(__uuidof(MMDeviceEnumerator), nullptr, CLSCTX_ALL,
					  IID_PPV_ARGS(enumerator.GetAddressOf()));
	if (FAILED(result))
		return failure(RenderStep::Connect, result);

	ComPtr<IMMDevice> device;
	result = deviceId == "default" ? enumerator->GetDefaultAudioEndpoint(eRender, eConsole, device.GetAddressOf())
				       : enumerator->GetDevice(toWide(deviceId).c_str(), device.GetAddressOf());
	if (FAILED(result))
		return failure(RenderStep::FindDevice, result);

	result = device->Activate(__uuidof(IAudioClient), CLSCTX_ALL, nullptr,
				  reinterpret_cast<void **>(client.GetAddressOf()));
	if (FAILED(result))
		return failure(RenderStep::Activate, result);
	return std::nullopt;
}

std::optional<RenderFailure> WasapiStream::start()
{
	WAVEFORMATEX *wave = nullptr;
	HRESULT result = client->GetMixFormat(&wave);
	if (FAILED(result))
		return failure(RenderStep::ReadFormat, result);
	mixFormat.reset(wave);

	if (result = client->Initialize(AUDCLNT_SHAREMODE_SHARED, 0, oneSecond, 0, wave, nullptr); FAILED(result))
		return failure(RenderStep::Initialize, result);
	if (result = client->GetBufferSize(&bufferFrames); FAILED(result))
		return failure(RenderStep::ReadBufferSize, result);
	if (result = client->GetService(IID_PPV_ARGS(renderClient.GetAddressOf())); FAILED(result))
		return failure(RenderStep::GetRenderer, result);
	if (result = client->Start(); FAILED(result))
		return failure(RenderStep::Start, result);
	return std::nullopt;
}

std::optional<uint32_t> WasapiStream::freeFrames()
{
	UINT32 queued = 0;
	if (FAILED(client->GetCurrentPadding(&queued)))
		return std::nullopt;
	return queued < bufferFrames ? bufferFrames - queued : 0;
}

bool WasapiStream::write(const void *samples, uint32_t frames)
{
	BYTE *buffer = nullptr;
	if (FAILED(renderClient->GetBuffer(frames, &buffer)))
		return false;
	if (!samples)
		return SUCCEEDED(renderClient->ReleaseBuffer(frames, AUDCLNT_BUFFERFLAGS_SILENT));
	std::memcpy(buffer, samples, size_t{frames} * mixFormat->nBlockAlign);
	return SUCCEEDED(renderClient->ReleaseBuffer(frames, 0));
}

} // namespace

RenderResult openRenderStream(const std::string &deviceId)
{
	auto stream = std::make_unique<WasapiStream>();
	if (const auto failed = stream->activate(deviceId))
		return *failed;
	if (const auto failed = stream->start())
		return *failed;
	return stream;
}

} // namespace quelvar::platform
