/*
 * Reads, writes and copies whole files, and tells from content or name whether a file is loadable
 * code. Copies go through PendingFile, which renames a finished temporary file onto its target,
 * while small contents are written by QSaveFile to the same effect.
 */
#include "common/files.hpp"

#include "common/workers.hpp"
#include "platform/file-copy.hpp"
#include "platform/host.hpp"
#include "platform/text.hpp"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSaveFile>
#include <QtEndian>

#include <algorithm>

namespace quelvar {

std::filesystem::path toPath(const QString &path)
{
	return platform::pathFromUtf8(QDir::toNativeSeparators(path).toStdString());
}

QString fromPath(const std::filesystem::path &path)
{
	return QDir::fromNativeSeparators(QString::fromStdString(platform::toUtf8(path)));
}

std::optional<QByteArray> readFile(const QString &path)
{
	QFile file(path);
	if (!file.open(QIODevice::ReadOnly))
		return std::nullopt;
	QByteArray contents = file.readAll();
	// readAll() returns what it got even when reading broke off, so without this test a truncated
	// file would pass for a whole one.
	if (file.error() != QFile::NoError)
		return std::nullopt;
	return contents;
}

// The temporary name owes nothing to the target's, which may already be as long as a name can be.
PendingFile::PendingFile(const QString &target)
	: target(target), temporary(QFileInfo(target).dir().filePath(
				  QString::number(QRandomGenerator::global()->generate64(), 36) + ".part"))
{}

PendingFile::~PendingFile()
{
	// After a successful commit nothing has the temporary name any more, and this does nothing.
	QFile::remove(temporary);
}

bool PendingFile::commit()
{
	std::error_code error;
	// Both names lie in one folder, so the rename moves no data and replaces an existing target in
	// one step.
	std::filesystem::rename(toPath(temporary), toPath(target), error);
	return !error;
}

bool writeFile(const QString &path, const QByteArray &contents)
{
	// On its own, commit() may overlook a failure to write what was still in the buffer.
	QSaveFile file(path);
	return file.open(QIODevice::WriteOnly) && file.write(contents) == contents.size() && file.flush() &&
	       file.commit();
}

bool copyFile(const QString &from, const QString &to)
{
	PendingFile copy(to);
	// When the copy fails or is stopped, commit() is not reached and the destructor removes the
	// partial file.
	return platform::copyFileUnlessStopped(toPath(from), toPath(copy.path()), stopRequested) && copy.commit();
}

bool isLoadableImage(const QString &file)
{
	QFile image(file);
	if (!image.open(QIODevice::ReadOnly))
		return false;
	const QByteArray start = image.read(8);
	const auto bigEndian = [&start](int at) { return qFromBigEndian<quint32>(start.constData() + at); };
	if (start.startsWith("\x7F"
			     "ELF"))
		return true;
	if (start.size() >= 4) {
		// The 32-bit and 64-bit marks, each in both byte orders.
		constexpr quint32 machO[] = {0xFEEDFACE, 0xFEEDFACF, 0xCEFAEDFE, 0xCFFAEDFE};
		if (std::ranges::find(machO, bigEndian(0)) != std::end(machO))
			return true;
	}
	// A universal file counts its architectures where a Java class has its version, which is 45 or more.
	if (start.size() == 8 && (bigEndian(0) == 0xCAFEBABE || bigEndian(0) == 0xCAFEBABF))
		return bigEndian(4) > 0 && bigEndian(4) < 45;
	// A Windows image keeps the position of its PE header at 0x3C, in little-endian order. "MZ"
	// alone would also match old DOS programs.
	if (!start.startsWith("MZ") || !image.seek(0x3C))
		return false;
	const QByteArray offset = image.read(4);
	// The length is given because the text would otherwise end at its first zero byte.
	return offset.size() == 4 && image.seek(qFromLittleEndian<quint32>(offset.constData())) &&
	       image.read(4) == QByteArray("PE\0\0", 4);
}

QString findLibrary(const QString &folder)
{
	QDirIterator files(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
	while (files.hasNext()) {
		const QString file = files.next();
		if (isLoadableImage(file))
			return file;
	}
	// Names are tried only after no file in the whole tree was known by its content.
	return findLibraryByName(folder);
}

QString findLibraryByName(const QString &folder)
{
	const QStringList libraryNames = {
		"*.dll", "*.ocx", "*.cpl",
		"*.drv", "*.ax",  "*.acm",
		"*.ime", "*.tsp", QString::fromStdString("*" + platform::hostFacts().moduleSuffix)};
	QDirIterator files(folder, libraryNames, QDir::Files | QDir::Hidden | QDir::System,
			   QDirIterator::Subdirectories);
	return files.hasNext() ? files.next() : QString();
}

} // namespace quelvar
