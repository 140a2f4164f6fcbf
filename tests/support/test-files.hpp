#pragma once

#include <QStringList>
#include <QTemporaryDir>

namespace quelvar::test {

// Creates the folders on the way, and returns the path.
QString putFile(const QString &path, const QByteArray &contents);
// Empty when there is no such file.
QByteArray contentsOf(const QString &path);
// Every file below the folder, hidden ones too, by its relative path and in order.
QStringList filesBelow(const QString &folder);

// A new folder that is removed with all it holds.
class TestFolder : public QTemporaryDir {
public:
	QString operator/(const QString &name) const { return filePath(name); }
};

} // namespace quelvar::test
