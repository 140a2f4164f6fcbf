/*
 * Compares the module's audio output with OBS's own monitoring for delay and processor time, and
 * counts the allocations made while packets are delivered. The first two tests go through
 * againstMonitoring, where an AudioOutputEngine and OBS's monitoring take turns on the same
 * device, each measured once the sound server has one stream per tone. The last test relies on the
 * malloc below, which stands in for the whole process but notes a caller only on a thread that has
 * pointed allocationSites at a vector.
 */
#include "measure.hpp"

#include "audio/audio-output-engine.hpp"
#include "support/obs-test.hpp"
#include "support/sound.hpp"

#include <QDir>

#include <dlfcn.h>

#include <list>

namespace {

// Where this thread's allocations came from, while it is asked to note that.
thread_local std::vector<void *> *allocationSites = nullptr;

} // namespace

// The C library's own allocator. The replacement below passes requests on to it, since calling
// malloc there would call itself.
extern "C" void *__libc_malloc(size_t size);

// operator new, Qt and libobs all allocate through this.
extern "C" Q_DECL_EXPORT void *malloc(size_t size) noexcept
{
	// The check against the capacity keeps push_back from growing the vector, which would enter
	// malloc again from within. A vector must therefore have room reserved beforehand, and once it
	// is full, further allocations go unnoted.
	if (allocationSites && allocationSites->size() < allocationSites->capacity())
		allocationSites->push_back(__builtin_return_address(0));
	return __libc_malloc(size);
}

namespace quelvar::test {
namespace {

using Tones = std::list<ToneSource>;

QStringList threadsOf(const QString &process)
{
	return QDir("/proc/" + process + "/task").entryList(QDir::Dirs | QDir::NoDotAndDotDot);
}

// Adds up the first field of each thread's schedstat, its time on a processor in nanoseconds. A
// thread that has ended is no longer listed, so its time drops out of the sum.
double processorSeconds(const QString &process, const QStringList &leftOut = {})
{
	double seconds = 0;
	for (const QString &thread : threadsOf(process)) {
		const QByteArray statistics = contentsOf(QString("/proc/%1/task/%2/schedstat").arg(process, thread));
		seconds += leftOut.contains(thread) ? 0 : statistics.split(' ').first().toDouble() / 1e9;
	}
	return seconds;
}

// The median time from the delivery of a tone's first packet until a recorder on the device has it.
double delayOf(ToneSource &tone)
{
	const platform::Owned<FILE, pclose> recorder(popen(
		"parec -d cable.monitor --format=float32le --channels=1 --rate=48000 --latency-msec=2 2>/dev/null",
		"r"));
	// Blocks until the recorder has delivered the next sample, so the loops below run at the pace
	// of the recording.
	const auto isLoud = [&recorder] {
		float sample = 0;
		if (std::fread(&sample, sizeof(sample), 1, recorder.get()) != 1)
			throw std::runtime_error("The recorder has ended");
		return std::abs(sample) > 0.1;
	};

	std::vector<double> delays;
	for (int onset = 0; onset < 7; ++onset) {
		// An onset counts only after 12000 quiet samples in a row, 0.25 s at 48 kHz. One loud
		// sample starts the count again, so the end of the last tone cannot pass for the next one.
		for (int quiet = 0; quiet < 12000;)
			quiet = isLoud() ? 0 : quiet + 1;
		tone.amplitude = 0.5;
		while (!isLoud()) {
		}
		delays.push_back(
			std::chrono::duration<double>(ToneSource::Clock::now() - tone.lastOnset.load()).count());
		tone.amplitude = 0;
	}
	return median(delays);
}

struct Audio : ObsTest {
	SoundServer sound;
	QString device = sound.addDevice("cable", "CABLE");

	Tones addTones(int count, float amplitude) const
	{
		// A list never moves its elements, so the tones stay where they were made while more are
		// added.
		Tones tones;
		for (int index = 0; index < count; ++index) {
			tones.emplace_back(QString("tone %1").arg(index)).amplitude = amplitude;
			obs_scene_add(scene, tones.back().source);
		}
		return tones;
	}

	// The measurement while the module plays the tones, against the same while OBS monitors them.
	template <typename Measure>
	Comparison againstMonitoring(const Tones &tones, Measure measure) const
	{
		const auto settled = [&] {
			EXPECT_TRUE(pollUntil([&] { return sound.streamCount() == std::ssize(tones); }));
			std::this_thread::sleep_for(1s);
			return measure();
		};
		const auto setMonitoring = [&tones](obs_monitoring_type type) {
			for (const ToneSource &tone : tones)
				obs_source_set_monitoring_type(tone.source, type);
		};
		obs_set_audio_monitoring_device("CABLE", qUtf8Printable(device));
		return compare(
			3,
			[&] {
				AudioOutputEngine engine(0, device, {});
				EXPECT_FALSE(engine.start());
				return settled();
			},
			[&] {
				// The result is kept until monitoring is off again. Otherwise the tones would
				// still be monitored during the engine's next turn.
				setMonitoring(OBS_MONITORING_TYPE_MONITOR_AND_OUTPUT);
				const double result = settled();
				setMonitoring(OBS_MONITORING_TYPE_NONE);
				return result;
			});
	}
};

TEST_F(Audio, Delay)
{
	Tones tones = addTones(1, 0);
	const Comparison delay = againstMonitoring(tones, [&tones] { return delayOf(tones.front()); });
	report({"Audio output: delay against OBS's monitoring", delay.ratio(), "x", Figure::AtMost, 1,
		delay.inMilliseconds()});
}

TEST_F(Audio, ProcessorTime)
{
	// OBS's graphics and mixing threads do the same in both cases, and would drown the difference.
	const QStringList idleThreads = threadsOf("self");
	const Tones tones = addTones(8, 0.1F);
	const auto perSecond = [](const QString &process, const QStringList &leftOut) {
		// CPU seconds used per second of real time. With 0.03 s of CPU in 2 s this gives 0.015,
		// shown as 15 ms per second. Dividing by the measured time allows for a sleep that
		// overruns.
		return [=] {
			const double before = processorSeconds(process, leftOut);
			const double elapsed = secondsFor([] { std::this_thread::sleep_for(2s); });
			return (processorSeconds(process, leftOut) - before) / elapsed;
		};
	};

	const Comparison own = againstMonitoring(tones, perSecond("self", idleThreads));
	report({"Audio output, 8 sources: CPU time against OBS's monitoring", own.ratio(), "x", Figure::AtMost, 1,
		own.inMilliseconds() + " per second"});
	// No thread is left out here, so the figure holds all the work of the server's process.
	const Comparison server = againstMonitoring(tones, perSecond(QString::number(sound.processId()), {}));
	report({"Audio output, 8 sources: the same for the sound server", server.ratio(), "x", Figure::None, 0,
		server.inMilliseconds() + " per second"});
}

TEST_F(Audio, Allocations)
{
	// OBSSource takes its own reference, so the source outlives the list and its tone, which are
	// destroyed at the end of this statement.
	OBSSource source = addTones(1, 0).front().source.Get();
	obs_source_set_volume(source, 0.5);
	AudioOutputEngine engine(0, device, {});
	EXPECT_FALSE(engine.start());
	const auto deliver = [&source](std::vector<void *> *sites) {
		for (int packet = 0; packet < 200; ++packet) {
			// Noting is on only around the delivery, so the sleep and the loop add nothing to the
			// count.
			allocationSites = sites;
			ToneSource::deliverPacket(source, 0.5);
			allocationSites = nullptr;
			std::this_thread::sleep_for(10ms);
		}
	};
	// The first round lets the stream open and libobs's buffers grow.
	deliver(nullptr);
	std::vector<void *> sites;
	sites.reserve(100'000);
	allocationSites = &sites;
	// One known allocation shows that the malloc above is in use. Without this check, a count of
	// zero at the end could also mean that nothing was noted.
	bfree(bmalloc(1));
	allocationSites = nullptr;
	ASSERT_EQ(sites.size(), 1U) << "Allocations are not being noted";
	ASSERT_EQ(sound.streamCount(), 1);
	sites.clear();
	deliver(&sites);

	// Takes out the sites that lie in libpulse and keeps their number for the detail. A site that
	// dladdr cannot place stays in the count that is held against zero.
	const size_t inPulseAudio = std::erase_if(sites, [](void *site) {
		Dl_info library{};
		return dladdr(site, &library) && QByteArray(library.dli_fname).contains("libpulse");
	});
	report({"Audio output: allocations in 200 capture callbacks", static_cast<double>(sites.size()), "",
		Figure::AtMost, 0, QString("and %1 inside PulseAudio's library").arg(inPulseAudio)});
}

} // namespace
} // namespace quelvar::test
