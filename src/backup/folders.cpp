#include "backup/folders.hpp"

#include "common/files.hpp"
#include "common/log.hpp"
#include "common/workers.hpp"
#include "platform/links.hpp"

#include <QDate>
#include <QDir>
#include <QSet>

namespace quelvar {

namespace {

// The same text for every way to a folder. Unlike Qt, the standard library also sees through junctions.
QString identityOf(const QString &folder)
{
	std::error_code error;
	const std::filesystem::path resolved = std::filesystem::canonical(toPath(folder), error);
	return error ? QFileInfo(folder).canonicalFilePath() : fromPath(resolved);
}

struct FolderCopy {
	QStringList failures;
	const BackupTree *within = nullptr;
	QSet<QString> offLimits; // The folders being read and all that were written: entering one would never end.

	bool isSkipped(const QString &path) const { return within && !within->holds(path); }

	void copy(const QString &from, const QString &to)
	{
		const QString identity = identityOf(from);
		if (offLimits.contains(identity))
			return;
		if (stopRequested() || !canListFolder(from) || !QDir().mkpath(to)) {
			backupLog.error("❌ 目录复制失败: %s -> %s", qUtf8Printable(from), qUtf8Printable(to));
			failures.append(from);
			return;
		}

		offLimits << identity << identityOf(to);
		for (const QString &name : QDir(from).entryList(QDir::Files)) {
			if (!isSkipped(from + '/' + name) && !QFileInfo::exists(to + '/' + name) &&
			    !copyFileOrLog(from + '/' + name, to + '/' + name))
				failures.append(from + '/' + name);
		}
		for (const QString &name : QDir(from).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
			if (!isSkipped(from + '/' + name))
				copy(from + '/' + name, to + '/' + name);
		}
		offLimits.remove(identity);
	}
};

} // namespace

QString generateUniqueName(const QString &base, const QString &dir, bool isFile, const QString &suffix)
{
	const QDir::Filters inTheWay = isFile ? QDir::AllEntries | QDir::System : QDir::Dirs;
	const QStringList taken = QDir(dir).entryList(inTheWay | QDir::Hidden, QDir::Unsorted);
	const QString date = QDate::currentDate().toString("yyyyMMdd");
	for (int counter = 0;; ++counter) {
		const QString name = QString("%1-%2-%3%4").arg(base, date, QString::number(counter), suffix);
		if (!taken.contains(name, Qt::CaseInsensitive))
			return name;
	}
}

bool canListFolder(const QString &dir)
{
	std::error_code error;
	const std::filesystem::directory_iterator entries(toPath(dir), error);
	return !error;
}

bool copyDirectoryRecursively(const QString &src, const QString &dst, QStringList *failures, const BackupTree *within)
{
	FolderCopy folderCopy;
	folderCopy.within = within;
	folderCopy.copy(src, dst);
	if (failures)
		failures->append(folderCopy.failures);
	return folderCopy.failures.isEmpty();
}

BackupTree::BackupTree(const QString &folder) : root(QDir::cleanPath(QDir(folder).absolutePath())) {}

bool BackupTree::holds(const QString &path) const
{
	const QString relative = QDir(root).relativeFilePath(QDir::cleanPath(QDir(root).absoluteFilePath(path)));
	if (relative == ".." || relative.startsWith("../") || QDir::isAbsolutePath(relative))
		return false;

	QString entry = root;
	const QStringList steps = relative == "." ? QStringList() : relative.split('/');
	for (qsizetype step = 0;; entry += '/' + steps[step++]) {
		if (platform::isLink(toPath(entry))) {
			if (!links.contains(QDir::toNativeSeparators(entry))) {
				backupLog.warning("⚠️ 跳过链接，不跟随: %s", qUtf8Printable(entry));
				links.append(QDir::toNativeSeparators(entry));
			}
			return false;
		}
		if (step == steps.size() || !QFileInfo::exists(entry))
			return true;
	}
}

std::optional<QByteArray> readFileOrLog(const QString &path)
{
	std::optional<QByteArray> contents = readFile(path);
	if (!contents)
		backupLog.error("❌ 文件读取失败: %s", qUtf8Printable(path));
	return contents;
}

bool copyFileOrLog(const QString &from, const QString &to)
{
	const bool copied = copyFile(from, to);
	if (!copied)
		backupLog.error("❌ 文件复制失败: %s -> %s", qUtf8Printable(from), qUtf8Printable(to));
	return copied;
}

bool writeFileOrLog(const QString &path, const QByteArray &contents)
{
	const bool written = writeFile(path, contents);
	if (!written)
		backupLog.error("❌ 文件写入失败: %s", qUtf8Printable(path));
	return written;
}

} // namespace quelvar
