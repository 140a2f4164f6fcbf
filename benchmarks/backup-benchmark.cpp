/*
 * Measures a backup of 2 GiB of media, for its memory and against cp -r, and the search for a font
 * that is not there, against fc-scan. The backup works on a scene collection in a home folder made
 * for the test, whose sources point at generated files.
 */
#include "measure.hpp"

#include "backup/backup-manager.hpp"
#include "backup/fonts.hpp"
#include "support/log-capture.hpp"
#include "support/obs-home.hpp"
#include "support/qt.hpp"

#include <QDirIterator>
#include <QProcess>
#include <QRandomGenerator>

#include <unistd.h>

namespace quelvar::test {
namespace {

// Waits without a time limit. A program that cannot be started fails the expectation just as a
// nonzero exit code does.
void runQuietly(const QString &program, const QStringList &arguments)
{
	QProcess process;
	process.setStandardOutputFile(QProcess::nullDevice());
	process.start(program, arguments);
	EXPECT_TRUE(process.waitForFinished(-1) && process.exitCode() == 0);
}

// Writes the files, and returns a scene collection that uses them.
QByteArray putMedia(const QString &folder, int files, int mebibytesEach)
{
	// One mebibyte of random bytes is repeated, which takes far fewer random numbers than filling
	// whole files. Sixteen files of 128 repeats make the 2 GiB.
	QByteArray noise(1 << 20, Qt::Uninitialized);
	std::ranges::generate(noise, [] { return static_cast<char>(QRandomGenerator::global()->generate()); });
	const QByteArray contents = noise.repeated(mebibytesEach);

	QStringList sources;
	for (int number = 0; number < files; ++number) {
		const QString file = putFile(folder + QString("/%1.mp4").arg(number), contents);
		sources.append(QString(R"({"settings": {"local_file": "%1"}})").arg(file));
	}
	return R"({"sources": [)" + sources.join(',').toUtf8() + "]}";
}

TEST(Backup, TwoGibibytesOfMedia)
{
	const LogCapture log;
	const ObsHome home;
	const QString media = home.folder / "media";
	const QString target = home.folder / "target";
	putFile(home.scenes + "/large.json", putMedia(media, 16, 128));

	const auto backUp = [&] { EXPECT_TRUE(BackupManager::createBackup({}, "large", target, {})); };
	const auto copy = [&] { runQuietly("cp", {"-r", media, target}); };
	// Removing the target and flushing earlier writes happen before the clock starts. The sync
	// inside the timed part makes data that is still in the page cache count as unfinished work.
	const auto untilOnDisk = [&target](auto work) {
		return [&target, work] {
			QDir(target).removeRecursively();
			sync();
			return secondsFor([&work] {
				work();
				sync();
			});
		};
	};

	report({"Backup of 2 GiB: rise of peak memory", peakMebibytesFor(backUp), "MiB", Figure::AtMost, 16});
	const Comparison time = compare(5, untilOnDisk(backUp), untilOnDisk(copy));
	report({"Backup of 2 GiB against cp -r, each with sync", time.ratio(), "x", Figure::AtMost, 1.1,
		time.inMilliseconds()});
}

TEST(Backup, FontSearch)
{
	const LogCapture log;
	const TestFolder folder;
	QDirIterator fonts("/usr/share/fonts", {"*.ttf", "*.otf", "*.ttc"}, QDir::Files, QDirIterator::Subdirectories);
	while (fonts.hasNext()) {
		// Links gather the fonts of all subfolders in one folder without copying them. A link
		// cannot replace an existing one, so of two fonts with the same file name only the first
		// takes part.
		const QFileInfo font = fonts.nextFileInfo();
		QFile::link(font.filePath(), folder / font.fileName());
	}

	// With no match to find, the search cannot end early.
	const auto search = [&] { EXPECT_EQ(findFontFile("No Such Font", {folder.path()}), ""); };
	const auto scan = [&] { runQuietly("fc-scan", {"--format", "%{family}\n", folder.path()}); };
	// The first line of this file counts the bytes that read calls have returned, whether they
	// came from the disk or from the cache.
	const auto bytesRead = [] {
		return contentsOf("/proc/self/io").split('\n').first().split(' ').last().toDouble();
	};

	const Comparison time = compare(
		5, [&] { return secondsFor(search); }, [&] { return secondsFor(scan); });
	// The ratio is turned round: 10 ms against 80 ms is 0.125, reported as 8 times as fast.
	report({"Font search, times as fast as fc-scan", 1 / time.ratio(), "x", Figure::AtLeast, 5,
		time.inMilliseconds()});

	const double before = bytesRead();
	search();
	const double kibibytes = (bytesRead() - before) / 1024;
	const auto files = static_cast<double>(filesBelow(folder.path()).size());
	report({"Font search: read of each file", kibibytes / files, "KiB", Figure::None, 0,
		QString("%1 files").arg(files)});
}

} // namespace
} // namespace quelvar::test
