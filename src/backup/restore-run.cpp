#include "backup/backup-manager.hpp"

#include "backup/backup-format.hpp"
#include "backup/folders.hpp"
#include "backup/fonts.hpp"
#include "backup/ini-edits.hpp"
#include "backup/obs-config.hpp"
#include "backup/scene-paths.hpp"
#include "backup/windows-text.hpp"
#include "common/files.hpp"
#include "common/workers.hpp"

#include <QDir>

#include <algorithm>

namespace quelvar {

namespace {

bool nameProfile(const QString &profileFolder, const QString &name)
{
	const QString file = profileFolder + "/basic.ini";
	const std::optional<QByteArray> text = QFileInfo::exists(file) ? readFileOrLog(file) : QByteArray();
	return text && writeFileOrLog(file, toWindowsText(withProfileName(fromWindowsText(*text), name)));
}

// OBS is running and would write over any change to these two, so they only get safety copies.
void safeCopyGlobalIni(const QDir &configDir)
{
	try {
		for (const char *name : {"global.ini", "user.ini"}) {
			const QString file = configDir.filePath(name);
			if (QFileInfo::exists(file) && copyFileOrLog(file, file + ".backup"))
				backupLog.info("已备份 %s（不修改，OBS 正在运行）", name);
		}
		backupLog.info("跳过 global.ini/user.ini 修改（用户要求）");
	} catch (...) {
		backupLog.error("safeCopyGlobalIni 异常");
	}
}

// Only logs what the defaults would be: OBS's current profile and scene collection stay as they are.
void updateUserDefaults(const QString &configDir, QString profile, QString collection)
{
	if (profile.isEmpty())
		profile = QDir(profilesFolder(configDir))
				  .entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Time)
				  .value(0);
	if (collection.isEmpty()) {
		const QDir scenes(sceneCollectionsFolder(configDir));
		collection = scenes.entryInfoList({"*.json"}, QDir::Files, QDir::Time).value(0).completeBaseName();
	}
	if (profile.isEmpty() && collection.isEmpty())
		return;
	backupLog.info("updateUserDefaults 被调用: profile=%s, scene=%s", qUtf8Printable(profile),
		       qUtf8Printable(collection));
	backupLog.info("跳过 user.ini/global.ini 修改（用户要求）");
}

// It only adds to OBS's configuration, and each profile and scene collection whole or not at all. The first one that
// cannot be restored ends the run.
class RestoreRun {
public:
	RestoreRun(const QString &backupDir, OperationProgressCallback progress)
		: backup(backupDir), progress(std::move(progress))
	{}

	RestoreResult run()
	{
		runSteps();
		result.skippedLinks = paths.tree.linksMet();
		return result;
	}

private:
	void runSteps()
	{
		reportProgress(progress, 10, "检查备份文件路径配置...");
		if (!checkReadable(backup.path()))
			return;
		// Everything in it would be skipped, and the restore would seem to have worked.
		if (!paths.tree.holds(paths.tree.folder())) {
			result.error = "备份文件夹是指向别处的链接，未恢复: " + QDir::toNativeSeparators(backup.path());
			backupLog.error("%s", qUtf8Printable(result.error));
			return;
		}
		patchLocations();

		reportProgress(progress, 20, "正在恢复配置文件...");
		if (!restoreProfiles())
			return;
		reportProgress(progress, 40, "正在恢复场景文件...");
		if (!restoreSceneCollections())
			return;

		reportProgress(progress, 60, "正在合并全局配置...");
		if (backup.exists(backupEntry::globalIni))
			safeCopyGlobalIni(configDir);
		reportProgress(progress, 70, "正在检查并安装字体...");
		restoreFonts();
		reportProgress(progress, 90, "正在更新OBS默认配置...");
		updateUserDefaults(configDir, lastProfile, lastCollection);

		reportProgress(progress, 100, "恢复完成！");
		result.success = true;
	}

	bool failOn(const QString &path)
	{
		result.error = "无法恢复: " + QDir::toNativeSeparators(path);
		backupLog.error("%s", qUtf8Printable(result.error));
		return false;
	}

	// A folder that cannot be read would pass for an empty one.
	bool checkReadable(const QString &folder) { return canListFolder(folder) || failOn(folder); }

	QDir sourceFolder(const char *entry, const char *fallback) const
	{
		return backup.filePath(QFileInfo(backup.filePath(entry)).isDir() ? entry : fallback);
	}

	// Nothing depends on this, so a backup on a read-only medium is restored all the same. One that links to OBS's
	// own would change that.
	void patchLocations()
	{
		const QString file = backup.filePath(backupEntry::globalIni);
		if (!paths.tree.holds(file))
			return;
		const QString text = fromWindowsText(readFile(file).value_or(QByteArray()));
		if (const QString patched = withLocations(text, configDir); patched != text)
			static_cast<void>(writeFileOrLog(file, toWindowsText(patched)));
	}

	bool restoreProfiles()
	{
		const QDir source = sourceFolder(backupEntry::profiles, backupEntry::legacyProfiles);
		if (!source.exists() || !paths.tree.holds(source.path()))
			return true;
		return checkReadable(source.path()) &&
		       std::ranges::all_of(source.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot),
					   [this](const QFileInfo &profile) { return restoreProfile(profile); });
	}

	bool restoreProfile(const QFileInfo &source)
	{
		if (!paths.tree.holds(source.filePath()))
			return true;
		const QDir profiles(profilesFolder(configDir));
		QString name = source.fileName();
		if (profiles.exists(name))
			name = generateUniqueName(name, profiles.path(), false);
		const QString target = profiles.filePath(name);

		// mkdir refuses a folder that exists, so what is removed below can only be this run's own.
		if (!QDir().mkpath(profiles.path()) || !profiles.mkdir(name))
			return failOn(target);
		QStringList failures;
		if (!copyDirectoryRecursively(source.filePath(), target, &failures, &paths.tree) ||
		    !nameProfile(target, name)) {
			QDir(target).removeRecursively();
			return failOn(failures.value(0, target + "/basic.ini"));
		}
		lastProfile = name;
		result.addedProfiles.append(name);
		return true;
	}

	bool restoreSceneCollections()
	{
		const QDir source = sourceFolder(backupEntry::scenes, backupEntry::legacyScenes);
		if (!source.exists() || !paths.tree.holds(source.path()))
			return true;
		if (!checkReadable(source.path()))
			return false;

		const QString scenes = sceneCollectionsFolder(configDir);
		QDir().mkpath(scenes);
		QFileInfoList files = source.entryInfoList({"*.json"}, QDir::Files);
		files.removeIf([this](const QFileInfo &file) { return !paths.tree.holds(file.filePath()); });
		const int total = static_cast<int>(files.size());
		for (int number = 1; number <= total; ++number) {
			const QFileInfo &file = files[number - 1];
			QString name = file.completeBaseName();
			if (QFileInfo::exists(sceneCollectionFile(configDir, name)))
				name = QFileInfo(generateUniqueName(name, scenes, true, ".json")).completeBaseName();

			reportProgress(progress, 40 + number * 10 / total,
				       QString("检查场景媒体路径 [%1/%2]: %3")
					       .arg(QString::number(number), QString::number(total), name));
			if (!restoreSceneCollection(file.filePath(), name))
				return false;
		}
		return true;
	}

	// It is edited in memory and written once, so that OBS never sees it with its old name or paths. One that does
	// not parse is left out and named: OBS would start with an empty collection in its place.
	bool restoreSceneCollection(const QString &source, const QString &name)
	{
		const std::optional<QByteArray> json = readFileOrLog(source);
		if (!json || stopRequested())
			return failOn(source);
		std::optional<QJsonValue> collection = parseSceneCollection(*json);
		if (!collection) {
			backupLog.error("场景集合已损坏，未恢复: %s", qUtf8Printable(source));
			result.damagedCollections.append(QFileInfo(source).completeBaseName());
			return true;
		}

		const int count = rewriteScenePathsForRestore(*collection, paths);
		backupLog.info("恢复路径修复完成，修改了 %d 个路径", count);
		result.pathsFixed += count;
		QJsonObject root = collection->toObject();
		root["name"] = name;

		const QString target = sceneCollectionFile(configDir, name);
		if (!writeFileOrLog(target, QJsonDocument(root).toJson()))
			return failOn(target);
		lastCollection = name;
		result.addedCollections.append(name);
		return true;
	}

	void restoreFonts()
	{
		const QDir source = sourceFolder(backupEntry::fonts, backupEntry::legacyFonts);
		if (!paths.tree.holds(source.path()))
			return;
		QStringList fonts;
		for (const QFileInfo &file : source.entryInfoList(QDir::Files)) {
			if (isFontFile(file.fileName()) && paths.tree.holds(file.filePath()))
				fonts.append(file.absoluteFilePath());
		}
		if (fonts.isEmpty())
			return;
		reportProgress(progress, 75, QString("正在安装 %1 个字体文件...").arg(fonts.size()));
		result.fontsInstalled = BackupManager::installFonts(fonts);
	}

	const QDir backup;
	const RestoredBackup paths{backup.path()};
	const OperationProgressCallback progress;
	const QString configDir = getOBSConfigDir();

	QString lastProfile;
	QString lastCollection;
	RestoreResult result;
};

} // namespace

RestoreResult BackupManager::restoreBackup(const QString &backupDir, OperationProgressCallback callback)
{
	try {
		return RestoreRun(backupDir, std::move(callback)).run();
	} catch (...) {
		backupLog.error("恢复过程中发生异常");
		return {.error = "恢复过程中发生异常"};
	}
}

} // namespace quelvar
