#pragma once

#include <QStringList>
#include <QTemporaryDir>

#include <sys/resource.h>

namespace quelvar::test {

// Creates the folders on the way, and returns the path.
QString putFile(const QString &path, const QByteArray &contents);
// Empty when there is no such file.
QByteArray contentsOf(const QString &path);
// Every file below the folder, hidden ones too, by its relative path and in order.
QStringList filesBelow(const QString &folder);
// Puts a file there, in place of any other, that not even root can read. Returns the path.
QString makeUnreadable(const QString &path);

// While it lives, not even root may change, rename or remove the file or folder, nor add to or take from a folder.
class Immutable {
public:
	explicit Immutable(QString path);
	Immutable(const Immutable &) = delete;
	Immutable &operator=(const Immutable &) = delete;
	~Immutable();

private:
	QString path;
};

// While it lives, this process cannot make any file longer than that.
class FullDisk {
public:
	explicit FullDisk(qint64 maximumFileSize);
	FullDisk(const FullDisk &) = delete;
	FullDisk &operator=(const FullDisk &) = delete;
	~FullDisk();

private:
	rlimit previous = {};
};

// A new folder that is removed with all it holds.
class TestFolder : public QTemporaryDir {
public:
	QString operator/(const QString &name) const { return filePath(name); }
};

} // namespace quelvar::test
