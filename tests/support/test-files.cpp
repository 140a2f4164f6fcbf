/*
 * Writes, reads and lists files for tests, and brings about failures that hold even for root.
 * Immutable and FullDisk switch their condition on in the constructor and off in the destructor,
 * so the code under test must run while they live.
 */
#include "support/test-files.hpp"

#include "common/files.hpp"

#include <gtest/gtest.h>

#include <QDirIterator>

#include <csignal>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace quelvar::test {

QString putFile(const QString &path, const QByteArray &contents)
{
	QFileInfo(path).dir().mkpath(".");
	QFile file(path);
	EXPECT_TRUE(file.open(QIODevice::WriteOnly) && file.write(contents) == contents.size()) << path.toStdString();
	return path;
}

QByteArray contentsOf(const QString &path)
{
	return readFile(path).value_or(QByteArray());
}

QStringList filesBelow(const QString &folder)
{
	QStringList files;
	QDirIterator entries(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
	while (entries.hasNext())
		files.append(QDir(folder).relativeFilePath(entries.next()));
	files.sort();
	return files;
}

QString makeUnreadable(const QString &path)
{
	// It opens like a plain file, but nothing is mapped at address 0.
	QFileInfo(path).dir().mkpath(".");
	// Creating a link does not replace an existing file, so that has to go first.
	QFile::remove(path);
	EXPECT_TRUE(QFile::link("/proc/self/mem", path)) << path.toStdString();
	return path;
}

namespace {

void setImmutable(const QString &path, bool immutable)
{
	// O_NONBLOCK keeps the call from waiting if the path is a FIFO.
	const int file = open(qUtf8Printable(path), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
	int flags = 0;
	bool done = file >= 0 && ioctl(file, FS_IOC_GETFLAGS, &flags) == 0;
	// The ioctl replaces the whole set of flags, so the others are read first and passed back.
	// Changing this one takes privileges and a file system that supports it; otherwise the
	// expectation fails.
	flags = immutable ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
	done = done && ioctl(file, FS_IOC_SETFLAGS, &flags) == 0;
	EXPECT_TRUE(done) << path.toStdString();
	if (file >= 0)
		close(file);
}

} // namespace

Immutable::Immutable(QString path) : path(std::move(path))
{
	setImmutable(this->path, true);
}

Immutable::~Immutable()
{
	setImmutable(path, false);
}

FullDisk::FullDisk(qint64 maximumFileSize)
{
	// By default this signal ends a process that writes past the limit. Ignored, it lets the write
	// fail with an error.
	std::signal(SIGXFSZ, SIG_IGN);
	getrlimit(RLIMIT_FSIZE, &previous);
	// The hard limit stays as it was, so the destructor can raise the soft one again without
	// privileges.
	const rlimit limit = {static_cast<rlim_t>(maximumFileSize), previous.rlim_max};
	EXPECT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
}

FullDisk::~FullDisk()
{
	setrlimit(RLIMIT_FSIZE, &previous);
}

} // namespace quelvar::test
