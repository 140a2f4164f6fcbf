/*
 * Lists the backups below a folder, with labels that show their size, and words the summary shown
 * after a restore. A folder's size is the sum of its files, found by walking its whole tree, so
 * listing takes longer the more files the backups hold.
 */
#include "backup/local-backups.hpp"

#include "backup/backup-format.hpp"

#include <QDirIterator>

namespace quelvar {

qint64 sizeOfFolder(const QString &folder)
{
	qint64 size = 0;
	for (QDirIterator files(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories); files.hasNext();)
		size += files.nextFileInfo().size();
	return size;
}

QList<LocalBackup> listLocalBackups(const QString &backupRoot)
{
	QList<LocalBackup> backups;
	for (const QFileInfo &entry : QDir(backupRoot).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Time)) {
		const QString folder = entry.absoluteFilePath();
		const QString metadataFile = QDir(folder).filePath(backupEntry::metadata);
		// The metadata file is what makes a folder a backup here; other folders are left out.
		if (!QFileInfo(metadataFile).isFile())
			continue;

		QString label = entry.fileName();
		// The first ten characters are the day when the date is written as yyyy-MM-dd. Without a
		// date the backup is still listed, just without that part.
		if (const QString date = readBackupMetadata(metadataFile).date; !date.isEmpty())
			label += QString("  [%1]").arg(date.left(10));
		backups.append({folder, label + "  " + formatBackupSize(sizeOfFolder(folder))});
	}
	return backups;
}

QString formatBackupSize(qint64 bytes)
{
	constexpr const char *units[] = {" B", " KB", " MB", " GB"};
	constexpr int decimals[] = {0, 0, 1, 2};

	auto size = static_cast<double>(bytes);
	size_t unit = 0;
	// Stops at the last unit, so 2048 GB stays in GB. For example, 5242880 bytes are divided
	// twice, to 5, and give "5.0 MB".
	for (; size >= 1024 && unit + 1 < std::size(units); ++unit)
		size /= 1024;
	return QString::number(size, 'f', decimals[unit]) + units[unit];
}

QString restoreSummaryAndOffer(const RestoreResult &result)
{
	QString text;
	if (!result.addedProfiles.isEmpty())
		text += QString("✓ 新增配置文件: %1\n").arg(result.addedProfiles.join("、"));
	if (!result.addedCollections.isEmpty())
		text += QString("✓ 新增场景集合: %1\n").arg(result.addedCollections.join("、"));
	if (result.pathsFixed > 0)
		text += QString("✓ 修复路径: %1 个\n").arg(result.pathsFixed);
	if (result.fontsInstalled > 0)
		text += QString("✓ 安装字体: %1 个\n").arg(result.fontsInstalled);
	// Damaged collections do not make a restore fail, so this line is how the user learns of them.
	if (!result.damagedCollections.isEmpty())
		text += QString("⚠ 场景集合已损坏，未恢复: %1\n").arg(result.damagedCollections.join("、"));
	if (!result.skippedLinks.isEmpty())
		text += QString("⚠ 跳过链接（未恢复）: %1 个\n").arg(result.skippedLinks.size()) +
			result.skippedLinks.join('\n') + '\n';
	return text + "\n是否立即重启 OBS Studio 以使配置生效？";
}

} // namespace quelvar
