#include "assets/import/package-files.hpp"

#include "common/files.hpp"

#include <QDir>

#include <algorithm>

namespace quelvar {
namespace {

bool haveSameContents(const QString &firstPath, const QString &secondPath)
{
	QFile first(firstPath);
	QFile second(secondPath);
	if (first.size() != second.size() || !first.open(QIODevice::ReadOnly) || !second.open(QIODevice::ReadOnly))
		return false;

	constexpr qint64 blockSize = 1 << 20;
	while (!first.atEnd()) {
		const QByteArray block = first.read(blockSize);
		if (block.isEmpty() || block != second.read(blockSize))
			return false;
	}
	return true;
}

} // namespace

QString folderBeside(const QString &zip, const QString &ending)
{
	const QFileInfo file(zip);
	return file.absolutePath() + '/' + file.completeBaseName() + ending;
}

bool mergeFolder(const QString &from, const QString &into)
{
	const auto merge = [&into](const QFileInfo &entry) {
		const QString target = into + '/' + entry.fileName();
		if (entry.isDir())
			return mergeFolder(entry.filePath(), target);
		return haveSameContents(entry.filePath(), target) || copyFile(entry.filePath(), target);
	};
	const QDir source(from);
	return source.exists() && QDir().mkpath(into) &&
	       std::ranges::all_of(source.entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot), merge);
}

bool moveFolder(const QString &from, const QString &to)
{
	QDir().mkpath(QFileInfo(to).path());
	std::error_code error;
	std::filesystem::rename(toPath(from), toPath(to), error);
	if (!error)
		return true;
	if (!mergeFolder(from, to))
		return false;
	QDir(from).removeRecursively();
	return true;
}

} // namespace quelvar
