/*
 * Packs and unpacks ZIP files through the platform layer, turning Qt paths and a relative time
 * limit into what that layer takes.
 */
#include "common/archive.hpp"

#include "common/files.hpp"
#include "common/workers.hpp"

#include <QDir>
#include <QFile>

namespace quelvar {
namespace {

// The limit becomes a fixed point in time, counted from this call.
platform::Deadline after(std::chrono::milliseconds limit)
{
	return {std::chrono::steady_clock::now() + limit, stopRequested};
}

} // namespace

ArchiveResult unpackZip(const QString &zip, const QString &folder, std::chrono::milliseconds limit)
{
	QDir().mkpath(folder);
	return platform::extractArchive(toPath(zip), toPath(folder), after(limit));
}

ArchiveResult packZip(const QString &folder, const QString &zip, std::chrono::milliseconds limit)
{
	// An old ZIP has to go first, or the existence test below would take it for the new one.
	QFile::remove(zip);
	ArchiveResult result = platform::createArchive(toPath(folder), toPath(zip), after(limit));

	// For an empty folder PowerShell succeeds without making a file.
	if (result.ok() && !QFile::exists(zip))
		result.exitCode = 1;
	if (!result.ok())
		QFile::remove(zip);
	return result;
}

} // namespace quelvar
