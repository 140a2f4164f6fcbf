#include "backup/cloud-upload.hpp"

#include "backup/backup-format.hpp"
#include "backup/folders.hpp"
#include "backup/local-backups.hpp"
#include "backup/mebibytes.hpp"
#include "common/archive.hpp"
#include "common/log.hpp"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QTemporaryDir>

#include <utility>

namespace quelvar {
namespace {

using namespace std::chrono_literals;

// The upload takes the bar from 10 to 85.
HttpProgressCallback showUploadProgress(const OperationProgressCallback &progress)
{
	return [&progress, lastShown = 0](qint64 sent, qint64 total) mutable {
		if (total < 1)
			return;
		const int percent = static_cast<int>(sent * 75 / total + 10);
		if (std::exchange(lastShown, percent) == percent)
			return;
		progress(percent,
			 QString("正在上传到云端 (%1%) - %2/%3 MB")
				 .arg(QString::number(sent * 100 / total), mebibytesText(sent), mebibytesText(total)));
	};
}

// The ZIP is made on the backups' own disk, but not directly beside them, where the user may keep one of its name.
QTemporaryDir makeScratchFolder(const QDir &backupRoot)
{
	// OBS may have ended while an earlier upload was waiting for its reply.
	for (const QString &stale : backupRoot.entryList({".temp_upload_??????"}, QDir::Dirs | QDir::Hidden))
		QDir(backupRoot.filePath(stale)).removeRecursively();
	return QTemporaryDir(backupRoot.filePath(".temp_upload_XXXXXX"));
}

// The ZIP, or empty text and the reason, which is also logged.
QString zipBackupFolder(const QFileInfo &folder, const QTemporaryDir &into, QString &reason)
{
	if (!into.isValid()) {
		reason = into.errorString();
	} else {
		const QString zip = into.filePath(folder.fileName() + ".zip");
		const std::chrono::seconds limit = packingTimeLimit(folder.filePath());
		const ArchiveResult result = packZip(folder.filePath(), zip, limit);
		if (result.ok())
			return zip;
		reason = result.timedOut ? QString("超时（%1秒）").arg(limit.count())
					 : QString::fromStdString(result.output).trimmed();
	}
	backupLog.error("压缩打包失败: %s", qUtf8Printable(reason));
	return {};
}

// The archive would take in whatever a link points to: another disk's folder, or the user's private files.
QString firstLinkIn(const QString &folder)
{
	const BackupTree tree(folder);
	if (!tree.holds(folder))
		return folder;
	const QDir::Filters everything = QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot;
	for (QDirIterator entries(folder, everything, QDirIterator::Subdirectories); entries.hasNext();) {
		if (const QString entry = entries.next(); !tree.holds(entry))
			return entry;
	}
	return {};
}

struct Upload {
	CloudReply reply;
	qint64 zipSize;
};

// Nothing when the packing fails, and then the reason.
std::optional<Upload> packAndUpload(const CloudClient &client, const QFileInfo &folder,
				    const OperationProgressCallback &progress, QString &packingFailure)
{
	const QTemporaryDir scratch = makeScratchFolder(folder.dir());
	progress(10, "正在打包压缩...");
	const QString zip = zipBackupFolder(folder, scratch, packingFailure);
	if (zip.isEmpty())
		return std::nullopt;

	progress(10, "正在上传到云端 (0%)...");
	return Upload{client.upload(zip, folder.fileName(), showUploadProgress(progress)), QFileInfo(zip).size()};
}

// The service's own size of what it received: a string, as some services give it, or a number.
qint64 sizeReceived(const CloudReply &upload)
{
	return upload.data("size").toVariant().toLongLong();
}

// A failure of the exchange itself, as a body cut off while it was sent, outweighs what the server said.
QString describeFailedRequest(const CloudReply &reply)
{
	const HttpResult &http = reply.http();
	if (!http.error.isEmpty())
		return http.error;
	if (!reply.message().isEmpty())
		return reply.message();
	if (!http.body.isEmpty())
		return QString("HTTP %1 - ").arg(http.statusCode) + QString::fromUtf8(http.body).left(200);
	return QString("HTTP %1").arg(http.statusCode);
}

QString describeFailedUpload(const CloudReply &reply)
{
	if (!reply.http().ok)
		return "上传失败: " + describeFailedRequest(reply);
	return reply.isReadable() ? reply.message("上传失败") : "解析上传结果失败";
}

UploadResult recordUpload(const CloudClient &client, const QFileInfo &folder, const CloudReply &upload)
{
	const BackupMetadata metadata = readBackupMetadata(folder.filePath() + '/' + backupEntry::metadata);
	CloudBackup backup;
	backup.fileName = folder.fileName() + ".zip";
	backup.fileUrl = upload.data("url").toString();
	backup.profileName = metadata.profileName;
	backup.sceneName = metadata.sceneName;

	const CloudReply reply = client.record(backup, sizeReceived(upload));
	if (reply.succeeded())
		return {true, "云端备份上传成功"};
	// The list of cloud backups is made from the records, so without one the file cannot be restored.
	const QString notRecorded = "备份文件已上传，但备份记录保存失败，无法从云端恢复列表中恢复此备份";
	const QString message = reply.http().ok ? reply.message() : QString();
	return {false, message.isEmpty() ? notRecorded : message, reply.wasRefused()};
}

} // namespace

std::chrono::seconds packingTimeLimit(const QString &folder)
{
	return 120s + std::chrono::seconds(sizeOfFolder(folder) / bytesPackedInASecond);
}

UploadResult uploadWorker(const CloudClient &client, const QString &folder, const OperationProgressCallback &progress)
{
	if (const QString error = client.settingsError(); !error.isEmpty())
		return {false, "上传失败: " + error};

	if (const QString link = firstLinkIn(folder); !link.isEmpty())
		return {false, "上传失败: 备份中有指向别处的链接，未上传: " + QDir::toNativeSeparators(link)};

	QString packingFailure;
	const std::optional<Upload> upload = packAndUpload(client, QFileInfo(folder), progress, packingFailure);
	if (!upload)
		return {false, packingFailure.isEmpty() ? "压缩打包失败" : "压缩打包失败: " + packingFailure};
	if (!upload->reply.succeeded())
		return {false, describeFailedUpload(upload->reply), upload->reply.wasRefused()};
	if (const qint64 received = sizeReceived(upload->reply); received != upload->zipSize)
		return {false, QString("上传失败: 服务器收到的文件为 %1 字节，而备份文件为 %2 字节")
				       .arg(QString::number(received), QString::number(upload->zipSize))};

	progress(90, "正在记录备份信息...");
	return recordUpload(client, QFileInfo(folder), upload->reply);
}

} // namespace quelvar
