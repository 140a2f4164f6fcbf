/*
 * Uploads a selected backup to the cloud and restores one from there. Both need the account code,
 * which is asked for once and kept until a reply says that it was refused. The upload goes through
 * workers.run, while listing, choosing and restoring run inside the click handler, so the dialog
 * may die during them.
 */
#include "ui/settings-dialog.hpp"

#include "backup/cloud-upload.hpp"
#include "backup/local-backups.hpp"
#include "common/prompts.hpp"
#include "common/safe-name.hpp"
#include "ui/cloud-backup-chooser.hpp"

#include <QLabel>

namespace quelvar {
namespace {

// Empty when the user has been told why there is nothing to choose from.
QList<CloudBackup> backupsOrExplain(QWidget *parent, const CloudReply &reply)
{
	// The order matters: a reply is read for its backups only after the transfer, the format and
	// the service's own verdict have been checked.
	if (!reply.http().ok)
		showCritical(parent, "错误", QString("获取云端备份列表失败\n\n%1").arg(reply.http().error));
	else if (!reply.isReadable())
		showCritical(parent, "错误", "解析云端备份列表失败");
	else if (!reply.succeeded())
		showWarning(parent, "提示", reply.message("获取列表失败"));
	else if (QList<CloudBackup> backups = reply.backups(); backups.isEmpty())
		showInformation(parent, "云端恢复", "暂无云端备份记录");
	else
		return backups;
	return {};
}

} // namespace

bool QuelvarSettingsDialog::obtainAccountCode()
{
	if (!accountCode.isEmpty())
		return true;
	const QString typed = askPassword(this, "云端备份", "请输入云端账号码:").trimmed();
	if (typed.isEmpty())
		return false;
	accountCode = typed;
	return true;
}

void QuelvarSettingsDialog::onUploadBackupClicked()
{
	if (warnIfBusy() || !obtainAccountCode())
		return;
	const QString folder = selectedBackupOrTell("请先在备份列表中选择要上传的备份");
	if (folder.isEmpty())
		return;

	setBusy(true);
	showOperationProgress(5, "正在打包压缩...");
	workers.run([client = CloudClient(accountCode), folder,
		     progress = progressRelay()] { return uploadWorker(client, folder, progress); },
		    [this](const UploadResult &result) {
			    if (result.refused)
				    accountCode.clear();
			    onUploadFinished(result.ok, result.text);
		    });
}

void QuelvarSettingsDialog::onUploadFinished(bool ok, const QString &text)
{
	setBusy(false);
	showOperationProgress(ok ? 100 : 0, text);
	if (!ok)
		return showCritical(this, "上传备份失败", text);

	refreshBackupList();
	showInformation(this, "上传备份", text);
}

void QuelvarSettingsDialog::onCloudRestoreClicked()
{
	// Tested from left to right: a busy dialog asks for no code, and no list is fetched if the
	// dialog died while the status was being shown.
	if (warnIfBusy() || !obtainAccountCode() || !showStatusNow("正在获取云端备份列表..."))
		return;

	// The modal boxes in chooseCloudBackup let events run, in which this dialog can be destroyed;
	// its members may then not be touched.
	const QPointer<QWidget> alive(this);
	const std::optional<CloudBackup> chosen = chooseCloudBackup();
	if (!chosen) {
		if (alive)
			statusLabel->setText("就绪");
		return;
	}

	setBusy(true);
	statusLabel->setText("正在从云端恢复...");
	restorePackage(chosen->fileUrl, chosen->fileName, {});
	if (alive)
		onDebugFinished();
}

std::optional<CloudBackup> QuelvarSettingsDialog::chooseCloudBackup()
{
	const CloudClient client(accountCode);
	// Replies to both list and remove pass through here, so a refusal of either makes the next
	// attempt ask for the code again.
	const auto forgettingRefusedCode = [this](CloudReply reply) {
		if (reply.wasRefused())
			accountCode.clear();
		return reply;
	};

	const QList<CloudBackup> backups = backupsOrExplain(this, forgettingRefusedCode(client.list()));
	if (backups.isEmpty())
		return std::nullopt;
	// The remover borrows locals by reference, which holds because the chooser is modal and
	// returns before they go.
	const std::optional<CloudBackup> chosen = cloudBackupChooser(
		this, backups, [&](const QString &id) { return forgettingRefusedCode(client.remove(id)); });
	if (!chosen || chosen->fileUrl.isEmpty())
		return std::nullopt;

	const QString question =
		QString("将从云端下载并恢复配置。%1\n\n%2").arg(QString(restoreQuestion), serverText(chosen->fileName));
	return askYesNo(this, "确认云端恢复", question, DefaultAnswer::No) ? chosen : std::nullopt;
}

} // namespace quelvar
