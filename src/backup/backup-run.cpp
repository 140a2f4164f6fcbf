/*
 * Makes one backup: createBackup builds a BackupRun, whose run copies the profile and scene
 * collection, then the media and fonts that the scenes use, and writes the metadata last. Copied
 * media and fonts are entered in an index, which then drives the rewriting of paths in the
 * backup's scene file, so the copying must come first. Failures gather in two flags, restorable
 * and complete, which decide at the end whether metadata is written and what the run returns.
 */
#include "backup/backup-manager.hpp"

#include "backup/backup-format.hpp"
#include "backup/folders.hpp"
#include "backup/obs-config.hpp"
#include "backup/scene-paths.hpp"
#include "backup/windows-text.hpp"
#include "common/files.hpp"
#include "common/safe-name.hpp"
#include "common/workers.hpp"

#include <QDateTime>
#include <QDir>
#include <QSet>

namespace quelvar {

namespace {

// False when the file could not be read or written. One that does not parse is left as it is.
bool rewriteSceneFileForBackup(const QString &sceneFile, const QHash<QString, QString> &newPaths)
{
	const std::optional<QByteArray> json = readFileOrLog(sceneFile);
	if (!json)
		return false;
	std::optional<QJsonValue> collection = parseSceneCollection(*json);
	if (!collection)
		return true;

	const int count = rewriteScenePathsForBackup(*collection, newPaths);
	// With no path changed, the copy keeps its original bytes.
	if (count > 0 && !writeFileOrLog(sceneFile, QJsonDocument(collection->toObject()).toJson()))
		return false;
	backupLog.info("备份路径重写完成，修改了 %d 个路径", count);
	return true;
}

// A failure does not end the run: as much as possible is saved.
class BackupRun {
public:
	BackupRun(const QString &profile, const QString &collection, const QString &root,
		  OperationProgressCallback progress)
		: profile(profile), collection(collection), progress(std::move(progress)),
		  folder(QDir(root).absoluteFilePath(
			  generateUniqueName(collection.isEmpty() ? profile : collection, root, false)))
	{}

	bool run()
	{
		backupLog.info("开始备份: %s", qUtf8Printable(folder.path()));
		// Without the folder nothing can be saved, so this failure ends the run at once.
		if (!folder.mkpath(folder.path())) {
			backupLog.error("❌ 目录创建失败: %s", qUtf8Printable(folder.path()));
			return false;
		}

		if (!profile.isEmpty())
			copyProfile();
		if (!collection.isEmpty())
			copySceneCollection();

		reportProgress(progress, 25, "正在扫描场景，查找媒体文件和字体...");
		const SceneResourceScan scan = BackupManager::scanSceneResources(configDir, collection);
		backupLog.info("收集到 %d 个媒体文件, %d 个字体文件", count(scan.mediaFiles), count(scan.fontFiles));
		copyMedia(scan.mediaFiles);
		copyFonts(scan.fontFiles);
		// With an empty index, the backup's scene file stays as it was copied and no index file is
		// written.
		if (!index.isEmpty())
			writeIndexAndPaths();
		copyGlobalIni();

		// The metadata makes the folder a backup, so it comes last and only when there is something to restore.
		if (!restorable || stopRequested() || !writeMetadata(scan) || !complete)
			return false;
		reportProgress(progress, 100, "备份完成！");
		return true;
	}

private:
	static int count(const QStringList &files) { return static_cast<int>(files.size()); }

	QString sceneFileIn(const char *entry) const { return folder.filePath(entry) + '/' + collection + ".json"; }

	void copyProfile()
	{
		reportProgress(progress, 5, QString("正在备份配置: %1...").arg(profile));
		const QString original = profilesFolder(configDir) + '/' + profile;
		const QString first = folder.filePath(backupEntry::profiles) + '/' + profile;
		const QString second = folder.filePath(backupEntry::legacyProfiles) + '/' + profile;
		// The second copy is made from the first, because OBS may save the original at any time.
		if (QFileInfo::exists(original))
			restorable &=
				copyDirectoryRecursively(original, first) && copyDirectoryRecursively(first, second);
	}

	void copySceneCollection()
	{
		reportProgress(progress, 15, QString("正在备份场景: %1...").arg(collection));
		folder.mkpath(backupEntry::scenes);
		const QString original = sceneCollectionFile(configDir, collection);
		if (!QFileInfo::exists(original))
			return;
		folder.mkpath(backupEntry::legacyScenes);
		const QString first = sceneFileIn(backupEntry::scenes);
		// The legacy copy is made before writeIndexAndPaths, which rewrites only the first one, so
		// it keeps the original media paths.
		restorable &=
			copyFileOrLog(original, first) && copyFileOrLog(first, sceneFileIn(backupEntry::legacyScenes));
	}

	// The file's place in the backup, under a name that will not clash on Windows either.
	QString freeEntryFor(const QString &path, const QString &subFolder)
	{
		const QFileInfo file(safeFileName(path));
		QString entry = subFolder + '/' + file.fileName();
		// Folding the case makes Intro.MP4 and intro.mp4 clash here, as they would in a Windows
		// folder.
		if (takenEntries.contains(entry.toCaseFolded())) {
			// The last extension with its dot: for a.tar.gz the base name is a.tar and the suffix
			// is .gz.
			const QString suffix = file.fileName().mid(file.completeBaseName().size());
			entry = subFolder + '/' +
				generateUniqueName(file.completeBaseName(), folder.filePath(subFolder), true, suffix);
		}
		return entry;
	}

	// A file that is not copied stays out of the index, so that the scenes keep its own path.
	bool copyAndIndex(const QString &path, const QString &entry)
	{
		if (!copyFileOrLog(path, folder.filePath(entry))) {
			complete = false;
			return false;
		}
		index[path] = entry;
		// Only a copied file takes its name; after a failure the name stays free for the next
		// file.
		takenEntries.insert(entry.toCaseFolded());
		return true;
	}

	void copyMedia(const QStringList &files)
	{
		if (files.isEmpty())
			return;
		reportProgress(progress, 40, QString("正在复制媒体文件 (共 %1 个)...").arg(files.size()));
		folder.mkpath(backupEntry::media);
		for (const QString &path : files) {
			// After a stop the remaining files are passed over, and run then returns false before
			// it writes the metadata.
			if (!stopRequested())
				copyAndIndex(path, freeEntryFor(path, backupEntry::media));
		}
	}

	void copyFonts(const QStringList &files)
	{
		if (files.isEmpty()) {
			backupLog.info("场景中没有使用字体，跳过字体备份");
			return;
		}
		reportProgress(progress, 65, QString("正在查找并备份字体 (共 %1 个)...").arg(files.size()));
		folder.mkpath(backupEntry::fonts);
		backupLog.info("开始备份字体文件到: %s", qUtf8Printable(folder.filePath(backupEntry::fonts)));

		int copied = 0;
		for (const QString &path : files) {
			// An exception here costs only this font; in copyMedia it would reach createBackup and
			// end the run.
			try {
				if (!stopRequested() && copyFont(path))
					++copied;
			} catch (...) {
				backupLog.error("❌ 字体备份异常: %s", qUtf8Printable(path));
				complete = false;
			}
		}
		backupLog.info("字体备份完成: 成功 %d/%d", copied, count(files));
	}

	bool copyFont(const QString &path)
	{
		backupLog.info("正在备份字体: %s", qUtf8Printable(path));
		if (!QFileInfo::exists(path)) {
			backupLog.warning("⚠️ 字体文件不存在，跳过: %s", qUtf8Printable(path));
			return false;
		}
		const QString entry = freeEntryFor(path, backupEntry::fonts);
		if (!copyAndIndex(path, entry)) {
			backupLog.error("❌ 字体备份失败: %s", qUtf8Printable(path));
			return false;
		}
		backupLog.info("✅ 字体备份成功: %s -> %s", qUtf8Printable(path),
			       qUtf8Printable(folder.filePath(entry)));
		return true;
	}

	void writeIndexAndPaths()
	{
		reportProgress(progress, 85, "正在更新场景文件中的媒体路径...");
		complete &= writeFileOrLog(folder.filePath(backupEntry::index), QJsonDocument(index).toJson());

		// The backslashes are part of the format: a restore finds the backup's own files by them.
		QHash<QString, QString> newPaths;
		// The index keeps forward slashes; only the entry's part of the new path is turned. In the
		// folder D:/Backups/Show, the entry 素材/媒体/a.png becomes D:/Backups/Show/素材\媒体\a.png.
		for (const QString &path : index.keys())
			newPaths[path] = folder.path() + '/' + index.value(path).toString().replace('/', '\\');
		// A failed rewrite clears restorable, so the folder gets no metadata and does not count as
		// a backup.
		if (const QString sceneFile = sceneFileIn(backupEntry::scenes); QFileInfo::exists(sceneFile))
			restorable &= rewriteSceneFileForBackup(sceneFile, newPaths);
	}

	void copyGlobalIni()
	{
		// A missing global.ini is no failure. One that cannot be copied makes the run return
		// false, but the metadata is still written.
		if (const QString original = QDir(configDir).filePath("global.ini"); QFileInfo::exists(original))
			complete &= copyFileOrLog(original, folder.filePath(backupEntry::globalIni));
	}

	bool writeMetadata(const SceneResourceScan &scan) const
	{
		const BackupMetadata metadata = {
			.date = started.toString(Qt::ISODate),
			.name = folder.dirName(),
			.profileName = profile,
			.sceneName = collection,
			.notes = {},
			.mediaFileCount = count(scan.mediaFiles),
			.fontFileCount = count(scan.fontFiles),
		};
		return writeFileOrLog(folder.filePath(backupEntry::metadata),
				      toWindowsText(QJsonDocument(metadata.toJson()).toJson()));
	}

	const QString profile;
	const QString collection;
	const OperationProgressCallback progress;
	const QDir folder;
	const QString configDir = getOBSConfigDir();
	const QDateTime started = QDateTime::currentDateTime();

	// From a file's original path to its entry, relative to the backup folder.
	QJsonObject index;
	// Case-folded, and with the subfolder included, so a media file and a font of the same name do
	// not clash.
	QSet<QString> takenEntries;
	// When false, the metadata is withheld.
	bool restorable = true; // The profile and the scene collection are whole.
	// When false, the metadata is still written, but the run returns false: if one media file of
	// ten cannot be copied, the folder is a backup that lacks that file.
	bool complete = true;   // So is everything else.
};

} // namespace

bool BackupManager::createBackup(const QString &profile, const QString &sceneCollection, const QString &backupRoot,
				 OperationProgressCallback callback)
{
	// Also catches what the constructor or the progress callback throws. Files already copied
	// stay, but before the metadata is written the folder does not count as a backup.
	try {
		return BackupRun(profile, sceneCollection, backupRoot, std::move(callback)).run();
	} catch (...) {
		backupLog.error("备份过程中发生异常");
		return false;
	}
}

} // namespace quelvar
