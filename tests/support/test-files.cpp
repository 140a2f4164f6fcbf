#include "support/test-files.hpp"

#include "common/files.hpp"

#include <gtest/gtest.h>

#include <QDirIterator>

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

} // namespace quelvar::test
