#pragma once

#include <QByteArray>
#include <QString>

#include <filesystem>
#include <optional>

namespace quelvar {

// For crossing the seam, whose headers know no Qt.
std::filesystem::path toPath(const QString &path);
QString fromPath(const std::filesystem::path &path);

std::optional<QByteArray> readFile(const QString &path);

// A file that is written under a temporary name beside its target, so that nobody ever sees half of it.
// It is removed unless it is committed.
class PendingFile {
public:
	explicit PendingFile(const QString &target);
	PendingFile(const PendingFile &) = delete;
	PendingFile &operator=(const PendingFile &) = delete;
	~PendingFile();

	const QString &path() const { return temporary; }

	// Gives the file its real name, in place of any file that has it.
	[[nodiscard]] bool commit();

private:
	QString target;
	QString temporary;
};

// Whether a system would load the file as code: a Windows image (PE, whatever its name), ELF, or Mach-O, also
// a universal one. Known by the content alone.
bool isLoadableImage(const QString &file);

// The first file below the folder, at any depth, hidden or not and under any name, that Windows, Linux or macOS
// would load as code, or that Windows or this system loads as a library by its name; else empty text.
QString findLibrary(const QString &folder);

// The first file below the folder, at any depth and hidden or not, that Windows or this system loads as a
// library by its name; else empty text. Windows loads one of these from beside a program before its own.
QString findLibraryByName(const QString &folder);

// Each replaces the target whole or leaves it as it was. A copy gives up when its worker is asked to stop.
[[nodiscard]] bool writeFile(const QString &path, const QByteArray &contents);
[[nodiscard]] bool copyFile(const QString &from, const QString &to);

} // namespace quelvar
