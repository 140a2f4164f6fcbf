/*
 * Runs a private PulseAudio daemon and feeds generated tones into libobs. The server object points
 * PULSE_SERVER at its daemon for the whole process, so pactl and later Pulse connections reach it
 * until the destructor puts the old address back. A tone's thread makes one 10 ms packet after
 * another from the amplitude that the test sets.
 */
#include "support/sound.hpp"

#include "support/qt.hpp"

#include <util/platform.h>

#include <sys/prctl.h>

#include <array>
#include <cmath>
#include <csignal>
#include <mutex>
#include <numbers>

namespace quelvar::test {
namespace {

constexpr uint32_t sampleRate = 48000;
constexpr uint32_t packetFrames = 480;

QByteArray pactl(const QStringList &arguments)
{
	QProcess process;
	process.start("pactl", arguments);
	process.waitForFinished();
	return process.readAllStandardOutput();
}

obs_source_t *makeAudioSource(const char *type, const QString &name)
{
	static std::mutex mutex;
	// A type without a display name is not registered yet. The lock spans the check and the
	// registration, so two threads cannot both register it.
	if (const std::lock_guard lock(mutex); !obs_source_get_display_name(type)) {
		obs_source_info info{};
		info.id = type;
		info.output_flags = OBS_SOURCE_AUDIO;
		info.get_name = [](void *) { return "Tone"; };
		// Returns the source itself as its data, because libobs takes null for a failed creation.
		info.create = [](obs_data_t *, obs_source_t *source) -> void * { return source; };
		info.destroy = [](void *) {};
		obs_register_source(&info);
	}
	return obs_source_create(type, qUtf8Printable(name), nullptr, nullptr);
}

} // namespace

SoundServer::SoundServer() : previousAddress(qgetenv("PULSE_SERVER"))
{
	QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
	environment.insert("XDG_RUNTIME_DIR", folder.path());
	process.setProcessEnvironment(environment);
	// So that it does not outlive a test that crashes.
	process.setChildProcessModifier([] { prctl(PR_SET_PDEATHSIG, SIGKILL); });
	process.start("pulseaudio", {"-n", "--daemonize=no", "--exit-idle-time=-1", "--disable-shm", "-L",
				     "module-native-protocol-unix auth-anonymous=1"});
	// The daemon puts its socket below XDG_RUNTIME_DIR, which is why the address lies in the same
	// folder.
	qputenv("PULSE_SERVER", ("unix:" + folder / "pulse/native").toUtf8());
	// The daemon needs a moment before it listens, so this asks until pactl gets an answer.
	EXPECT_TRUE(pollUntil([] { return !pactl({"info"}).isEmpty(); }));
}

SoundServer::~SoundServer()
{
	qputenv("PULSE_SERVER", previousAddress);
	process.kill();
	process.waitForFinished();
}

QString SoundServer::addDevice(const QString &name, const QString &description) const
{
	// Without rewinds an idle null sink renders 50 ms ahead instead of two seconds.
	pactl({"load-module", "module-null-sink", "sink_name=" + name, "rate=48000", "norewinds=1",
	       "sink_properties=\"device.description='" + description + "'\""});

	// OBS 29 names a sink by its monitor source, later versions by itself.
	QStringList ids;
	const auto collect = [](void *list, const char *, const char *id) {
		static_cast<QStringList *>(list)->append(id);
		return true;
	};
	obs_enum_audio_monitoring_devices(collect, &ids);
	// A sink called "mic" is thus returned as "mic" or "mic.monitor", whichever form OBS listed.
	return ids.contains(name) ? name : name + ".monitor";
}

void SoundServer::removeDevices() const
{
	// Given a name instead of an index, pactl unloads every null sink at once.
	pactl({"unload-module", "module-null-sink"});
}

qsizetype SoundServer::streamCount() const
{
	// The short list has one line for each stream, so the line ends are the count.
	return pactl({"list", "short", "sink-inputs"}).count('\n');
}

// The thread is the last member: it starts when the others exist, and is stopped and joined before
// they are destroyed.
ToneSource::ToneSource(const QString &name, const char *type)
	: source(makeAudioSource(type, name)), thread([this](const std::stop_token &stop) { run(stop); })
{}

void ToneSource::deliverPacket(obs_source_t *source, float amplitude)
{
	std::array<float, packetFrames> samples{};
	// 48 frames at 48000 per second make one period of 1 kHz. A packet holds ten whole periods, so
	// packets join without a jump. At amplitude 0 the samples stay zero, but the packet is still
	// sent.
	for (uint32_t frame = 0; amplitude > 0 && frame < packetFrames; ++frame)
		samples[frame] = amplitude * static_cast<float>(std::sin(2 * std::numbers::pi * frame / 48));

	obs_source_audio packet{};
	packet.data[0] = packet.data[1] = reinterpret_cast<const uint8_t *>(samples.data());
	packet.frames = packetFrames;
	packet.speakers = SPEAKERS_STEREO;
	packet.format = AUDIO_FORMAT_FLOAT_PLANAR;
	packet.samples_per_sec = sampleRate;
	packet.timestamp = os_gettime_ns();
	obs_source_output_audio(source, &packet);
}

void ToneSource::run(const std::stop_token &stop)
{
	float level = 0;
	// The due time advances by a fixed step instead of from the current time, so delays do not add
	// up.
	for (Clock::time_point due = Clock::now(); !stop.stop_requested(); due += 10ms) {
		std::this_thread::sleep_until(due);
		// Takes the new amplitude and compares it with the last packet's: 0 then 0.5 is an onset,
		// 0.5 then 0.5 is not.
		if (std::exchange(level, amplitude) == 0 && level > 0)
			lastOnset = Clock::now();
		deliverPacket(source, level);
	}
}

} // namespace quelvar::test
