/*
 * Copies folder trees file by file and can take the copies back. mergeFolder walks the source
 * recursively and, when it is given a FileChanges, sends new and differing files through it; undo
 * later goes through the changes noted there. moveFolder tries a plain rename first and falls back
 * to a merge that is not noted.
 */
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
	// A missing file has size 0 but cannot be opened, so it counts as different, while two empty
	// files are the same.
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

bool FileChanges::makeFolder(const QString &folder)
{
	QString outermost;
	// Climbs to the highest folder that is missing: for /a/b/c where only /a exists it ends with
	// /a/b, and removing that one takes back the whole mkpath.
	for (QString missing = QDir::cleanPath(folder); !QFileInfo::exists(missing);
	     missing = QFileInfo(missing).path())
		outermost = missing;
	if (!QDir().mkpath(folder))
		return false;
	if (!outermost.isEmpty())
		changes.append({outermost, {}});
	return true;
}

// The replaced file is moved aside where it can be, so that it comes back as it was.
bool FileChanges::copyFile(const QString &from, const QString &to)
{
	const QFileInfo target(to);
	if (target.isDir())
		return false;
	const QString copy = target.exists() ? copies.filePath(QString::number(changes.size())) : QString();
	if (!copy.isEmpty() && !(copies.isValid() && (QFile::rename(to, copy) || quelvar::copyFile(to, copy))))
		return false;
	// Noted before the copy is made, so that undo also restores the old file when the copy fails.
	changes.append({to, copy});
	return quelvar::copyFile(from, to);
}

QStringList FileChanges::undo()
{
	QStringList left;
	for (qsizetype index = changes.size(); index-- > 0;) {
		const auto &[path, saved] = changes.at(index);
		bool undone = true;
		if (QFileInfo(path).isDir())
			undone = QDir(path).removeRecursively();
		else if (QFileInfo::exists(path))
			undone = QFile::remove(path);
		// The path has to be free by now, as QFile::rename does not overwrite. Restoring is tried
		// even when the removal failed, but the path is then still reported.
		if (!saved.isEmpty())
			undone = (QFile::rename(saved, path) || quelvar::copyFile(saved, path)) && undone;
		if (!undone)
			left.append(path);
	}
	changes.clear();
	return left;
}

bool mergeFolder(const QString &from, const QString &into, FileChanges *changes)
{
	const auto merge = [&into, changes](const QFileInfo &entry) {
		const QString target = into + '/' + entry.fileName();
		if (entry.isDir())
			return mergeFolder(entry.filePath(), target, changes);
		if (haveSameContents(entry.filePath(), target))
			return true;
		return changes ? changes->copyFile(entry.filePath(), target) : copyFile(entry.filePath(), target);
	};
	const QDir source(from);
	return source.exists() && (changes ? changes->makeFolder(into) : QDir().mkpath(into)) &&
	       std::ranges::all_of(source.entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot), merge);
}

bool moveFolder(const QString &from, const QString &to)
{
	// The rename does not create missing parent folders.
	QDir().mkpath(QFileInfo(to).path());
	std::error_code error;
	std::filesystem::rename(toPath(from), toPath(to), error);
	if (!error)
		return true;
	if (!mergeFolder(from, to))
		return false;
	// The source goes only after the whole merge has succeeded.
	QDir(from).removeRecursively();
	return true;
}

} // namespace quelvar
