#include "audio/audio-output-engine.hpp"

#include "common/log.hpp"

#include <algorithm>

namespace quelvar {
namespace {

obs_audio_info packetFormat()
{
	obs_audio_info format{};
	if (!obs_get_audio_info(&format) || format.samples_per_sec == 0)
		return {48000, SPEAKERS_STEREO};
	return format;
}

const char *nameOf(const obs_source_t *source)
{
	const char *name = obs_source_get_name(source);
	return name ? name : "(null)";
}

obs_source_t *sourceOf(const calldata_t *data)
{
	return static_cast<obs_source_t *>(calldata_ptr(data, "source"));
}

} // namespace

AudioOutputEngine::SourceCapture::SourceCapture(AudioOutputEngine &owner, obs_source_t *source)
	: source(source), owner(owner), slot(owner.keeper.acquire(nameOf(source)))
{
	obs_source_add_audio_capture_callback(source, audioCaptureCallback, this);
}

AudioOutputEngine::SourceCapture::~SourceCapture()
{
	// This waits for a call that is under way.
	obs_source_remove_audio_capture_callback(source, audioCaptureCallback, this);
	owner.keeper.release(*slot);
}

void AudioOutputEngine::SourceCapture::audioCaptureCallback(void *capture, obs_source_t *source,
							    const audio_data *audio, bool muted)
{
	const auto *self = static_cast<SourceCapture *>(capture);
	if (self->owner.isPlayingOnTrack(source))
		self->slot->play(*audio, obs_source_get_volume(source), muted);
}

AudioOutputEngine::AudioOutputEngine(int track, const QString &deviceId, const QString &deviceName,
				     std::function<void()> listener)
	: mixerMask(1U << track), keeper(deviceId.toStdString(), packetFormat(), std::move(listener))
{
	const obs_audio_info format = packetFormat();
	shellLog.info("创建处理器: 轨道=%d, 采样率=%u, 声道=%u, 设备=%s", track + 1, format.samples_per_sec,
		      get_audio_channels(format.speakers), qUtf8Printable(deviceName));
}

AudioOutputEngine::~AudioOutputEngine()
{
	stop();
}

std::optional<QString> AudioOutputEngine::start()
{
	if (!connections.empty())
		return std::nullopt;
	shellLog.info("启动音频输出...");
	if (std::optional<QString> failure = keeper.tryDevice()) {
		shellLog.warning("%s", qUtf8Printable(*failure));
		shellLog.warning("无法打开输出设备，音频输出未启动");
		return failure;
	}

	// The signals come first, or a source that changes during the enumeration would be missed.
	signal_handler_t *handler = obs_get_signal_handler();
	connections.emplace_back(handler, "source_remove", onSourceRemoved, this);
	connections.emplace_back(handler, "source_deactivate", onSourceRemoved, this);
	connections.emplace_back(handler, "source_create", onSourceAdded, this);
	connections.emplace_back(handler, "source_activate", onSourceAdded, this);
	obs_enum_sources(attachEnumeratedSource, this);

	const std::lock_guard lock(capturesMutex);
	shellLog.info("音频输出已启动，正在监听 %d 个源", static_cast<int>(captures.size()));
	return std::nullopt;
}

void AudioOutputEngine::stop()
{
	if (connections.empty())
		return;
	shellLog.info("正在停止音频输出...");

	// Disconnecting waits for the handlers that are under way, so from here on the list is this thread's alone.
	connections.clear();
	while (!captures.empty())
		captures.pop_back();
	shellLog.info("音频输出已停止");
}

bool AudioOutputEngine::attachEnumeratedSource(void *engine, obs_source_t *source)
{
	static_cast<AudioOutputEngine *>(engine)->attachSource(source);
	return true;
}

void AudioOutputEngine::onSourceAdded(void *engine, calldata_t *data)
{
	static_cast<AudioOutputEngine *>(engine)->attachSource(sourceOf(data));
}

void AudioOutputEngine::onSourceRemoved(void *engine, calldata_t *data)
{
	static_cast<AudioOutputEngine *>(engine)->detachSource(sourceOf(data));
}

bool AudioOutputEngine::isPlayingOnTrack(obs_source_t *source) const
{
	return obs_source_active(source) && (obs_source_get_audio_mixers(source) & mixerMask) != 0;
}

// A source can become active after its removal. Nothing would detach it again before OBS looks for leftovers.
bool AudioOutputEngine::isEligibleSource(obs_source_t *source) const
{
	return (obs_source_get_output_flags(source) & OBS_SOURCE_AUDIO) != 0 &&
	       qstrcmp(obs_source_get_unversioned_id(source), "browser_source") != 0 && !obs_source_removed(source) &&
	       isPlayingOnTrack(source);
}

AudioOutputEngine::Captures::iterator AudioOutputEngine::findCapture(const obs_source_t *source)
{
	return std::ranges::find_if(captures, [source](const SourceCapture &each) { return each.source == source; });
}

void AudioOutputEngine::attachSource(obs_source_t *source)
{
	const OBSSource reference = source;
	// The source is judged under the lock: one that is being removed is then either refused here or found there.
	const std::lock_guard lock(capturesMutex);
	if (!reference || !isEligibleSource(source) || findCapture(source) != captures.end())
		return;
	captures.emplace_back(*this, reference);
	shellLog.info("已挂载源: '%s'", nameOf(source));
}

// Whoever signals a source holds a reference to it, so the one that is given up here is never the last.
void AudioOutputEngine::detachSource(obs_source_t *source)
{
	Captures detached;
	const std::lock_guard lock(capturesMutex);
	if (const auto capture = findCapture(source); capture != captures.end()) {
		detached.splice(detached.end(), captures, capture);
		shellLog.info("已卸载源: '%s'", nameOf(source));
	}
}

} // namespace quelvar
