#include "backup/config-package.hpp"

#include "backup/backup-format.hpp"
#include "backup/folders.hpp"
#include "backup/mebibytes.hpp"
#include "common/archive.hpp"
#include "common/http.hpp"
#include "common/safe-name.hpp"
#include "common/services.hpp"
#include "common/workers.hpp"

#include <QDateTime>
#include <QDir>

#include <algorithm>

namespace quelvar {
namespace {

using namespace std::chrono_literals;

constexpr int deepestMetadata = 3;

// A new folder that is removed with all it holds, unless it is kept. What was there before is never removed.
class NewFolder {
public:
	explicit NewFolder(const QString &path) : path(path), created(QDir().mkdir(path)) {}
	NewFolder(const NewFolder &) = delete;
	NewFolder &operator=(const NewFolder &) = delete;
	~NewFolder()
	{
		if (created && !kept)
			QDir(path).removeRecursively();
	}

	void keep() { kept = true; }

	const QString path;
	const bool created;

private:
	bool kept = false;
};

QStringList subfoldersOf(const QString &dir)
{
	QStringList folders;
	for (const QString &name : QDir(dir).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Unsorted))
		folders.append(dir + '/' + name);
	return folders;
}

bool holdsFolder(const QString &dir, const char *name)
{
	return QFileInfo(dir + '/' + name).isDir();
}

bool holdsProfilesAndScenes(const QString &dir)
{
	return (holdsFolder(dir, backupEntry::profiles) && holdsFolder(dir, backupEntry::scenes)) ||
	       (holdsFolder(dir, backupEntry::legacyProfiles) && holdsFolder(dir, backupEntry::legacyScenes));
}

QString findMetadataDirectory(const QString &dir, int depth)
{
	if (depth > deepestMetadata)
		return {};
	if (QDir(dir).exists(backupEntry::metadata))
		return dir;
	for (const QString &subfolder : subfoldersOf(dir)) {
		if (QString found = findMetadataDirectory(subfolder, depth + 1); !found.isEmpty())
			return found;
	}
	return {};
}

QString guessConfigDirectory(const QString &dir)
{
	if (QString found = findMetadataDirectory(dir, 0); !found.isEmpty())
		return found;

	const QStringList subfolders = subfoldersOf(dir);
	const auto likely = std::ranges::find_if(subfolders, [](const QString &each) {
		return holdsFolder(each, backupEntry::legacyProfiles) || holdsFolder(each, backupEntry::legacyScenes);
	});
	if (subfolders.size() > 1 && likely != subfolders.end())
		return *likely;
	return subfolders.isEmpty() ? dir : guessConfigDirectory(subfolders.first());
}

// File systems take names of 255 bytes, or 255 characters on Windows. Room is left for "-<date>-<counter>".
constexpr qsizetype longestPackageName = 255 - 24;

// As much of the name as fits, in whole characters.
QString cutToFit(QString name)
{
	while (name.toUtf8().size() > longestPackageName)
		name.chop(name.size() > 1 && name.back().isLowSurrogate() ? 2 : 1);
	return name;
}

// The name is made safe after the suffix has gone, or "...zip" would name the work folder's parent, and again after
// it has been cut, which may leave a space or a dot at its end.
QString freePackageName(const QString &fileName, const QString &workDir)
{
	const QString name = safeFileName(cutToFit(
		safeFileName(fileName.endsWith(".zip", Qt::CaseInsensitive) ? fileName.chopped(4) : fileName)));
	return QDir(workDir).exists(name) ? generateUniqueName(name, workDir, false) : name;
}

bool unpack(const QString &zip, const QString &folder)
{
	const ArchiveResult result = unpackZip(zip, folder, 120s);
	if (stopRequested())
		return false;

	if (result.timedOut)
		oneClickDebugLog.error("解压超时（120秒）");
	else if (!result.ok())
		oneClickDebugLog.error("解压失败，退出码: %d, 输出: %s", result.exitCode, result.output.c_str());
	else if (QDir(folder).isEmpty())
		oneClickDebugLog.error("解压后目录为空");
	else
		return true;
	return false;
}

// Each step returns the message for its failure, or empty text.
struct PackageRun {
	const QString &workDir;
	const OperationProgressCallback &progress;
	const StatusCallback &status;

	void announce(const QString &text) const
	{
		if (status)
			status(text);
	}

	// Each report lets events run, so it is made also when the size is not known.
	void reportDownload(qint64 done, qint64 total) const
	{
		if (total < 1)
			return announce(QString("正在下载: %1 MB").arg(mebibytesText(done)));
		if (!progress)
			return;
		const int percent = static_cast<int>(done * 100 / total);
		progress(percent, QString("正在下载: %1 MB / %2 MB (%3%)")
					  .arg(mebibytesText(done), mebibytesText(total), QString::number(percent)));
	}

	QString fetch(const QString &url, const NewFolder &package) const
	{
		if (!package.created)
			return "无法创建文件夹: " + QDir::toNativeSeparators(package.path);
		const QString failed = "下载失败\n\n请检查网络连接\n%1";

		announce("准备下载配置文件...");
		const QString zip = package.path + "/package.zip";
		// On the GUI thread, where events run only at each report of what has arrived.
		const HttpResult download = httpDownloadWholeFile(
			url, zip, {}, std::bind_front(&PackageRun::reportDownload, this), windowsWaitLimit);
		return download.ok ? replaceByContents(zip, package.path) : failed.arg(download.error);
	}

	QString replaceByContents(const QString &zip, const QString &packageFolder) const
	{
		announce("下载完成，正在解压...");
		const NewFolder extracted(workDir + "/.temp_extract_" +
					  QString::number(QDateTime::currentMSecsSinceEpoch()));
		if (!extracted.created || !unpack(zip, extracted.path))
			return "解压失败\n\n文件可能已损坏";
		QFile::remove(zip);

		announce("解压完成，正在检查文件...");
		const QString configFolder = findConfigDirectory(extracted.path);
		if (configFolder.isEmpty())
			return "下载的文件不是有效的OBS配置备份\n\n缺少metadata.json文件";

		announce("检查通过，正在整理配置文件...");
		if (QStringList failures; !copyDirectoryRecursively(configFolder, packageFolder, &failures))
			return "配置恢复失败\n\n无法复制: " + QDir(extracted.path).relativeFilePath(failures.first());
		if (!holdsProfilesAndScenes(packageFolder))
			return "下载的配置无效\n\n没有找到 profiles/配置 或 scenes/场景 目录";
		return {};
	}

	RestoreResult restore(NewFolder &package) const
	{
		announce("开始恢复配置...");
		if (stopRequested())
			return {};

		package.keep();
		RestoreResult result =
			BackupManager::restoreBackup(package.path, [this](int percent, const QString &text) {
				if (progress)
					progress(percent, text);
				announce(text);
			});
		if (!result.success)
			result.error = QString("配置恢复失败\n\n%1").arg(result.error);
		return result;
	}
};

} // namespace

PackageResult restoreConfigPackage(const QString &downloadUrl, const QString &fileName, const QString &workDir,
				   const OperationProgressCallback &progress, const StatusCallback &status)
{
	// A backup holds a stream key, and any package may bring files that a restored filter would load.
	if (!isSafeSourceOfCode(downloadUrl))
		return {{}, {.error = "下载失败\n\n下载地址必须使用 https（本机地址除外）"}};
	QDir().mkpath(workDir);
	const QString name = freePackageName(fileName, workDir);
	NewFolder package(QDir(workDir).absoluteFilePath(name));

	const PackageRun run{workDir, progress, status};
	if (const QString error = run.fetch(downloadUrl, package); !error.isEmpty())
		return {name, {.error = error}};
	return {name, run.restore(package)};
}

QString findConfigDirectory(const QString &dir)
{
	try {
		return guessConfigDirectory(dir);
	} catch (...) {
		oneClickDebugLog.error("findConfigDirectory 异常");
		return {};
	}
}

} // namespace quelvar
