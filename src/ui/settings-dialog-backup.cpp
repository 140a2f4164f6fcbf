/*
 * Makes, restores, lists and deletes local backups from the settings dialog, and fills its profile
 * and scene collection lists. Backup and restore take what they need from the widgets, mark the
 * dialog busy, hand the work to workers.run and end in a method that clears the mark and refreshes
 * the lists. Deletion runs directly in its click handler. These three handlers begin with
 * warnIfBusy, so they do nothing but warn while an operation runs.
 */
#include "ui/settings-dialog.hpp"

#include "backup/backup-format.hpp"
#include "backup/local-backups.hpp"
#include "backup/obs-config.hpp"
#include "common/files.hpp"
#include "common/frontend.hpp"
#include "common/prompts.hpp"
#include "common/restart.hpp"
#include "common/settings-store.hpp"
#include "platform/folder-removal.hpp"

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>

namespace quelvar {

namespace {

// Selects the folder or file name that OBS has stored under the first key, without the suffix that it may store
// with it, else the name under the second. OBS makes the folder from the name, with spaces turned into "_" and
// punctuation dropped.
void refill(QComboBox *combo, const QStringList &names, const char *keyOfFolder, const char *keyOfName,
	    const QString &storedSuffix = {})
{
	combo->clear();
	combo->addItems(names);
	config_t *config = frontendConfig();
	// The folder key is tried first and the name is the fallback. With the suffix ".json" a stored
	// "Main.json" is looked up as "Main"; the suffix is cut for the folder key alone. When neither
	// is found, the selection that addItems left stays.
	for (const char *key : {keyOfFolder, keyOfName}) {
		// A null here, from a missing config or value, skips the lookup and moves on to the next
		// key.
		const char *stored = config ? config_get_string(config, "Basic", key) : nullptr;
		QString current = QString::fromUtf8(stored);
		if (key == keyOfFolder && current.endsWith(storedSuffix))
			current.chop(storedSuffix.size());
		const int row = stored ? combo->findText(current) : -1;
		if (row >= 0) {
			combo->setCurrentIndex(row);
			return;
		}
	}
}

} // namespace

QString QuelvarSettingsDialog::defaultBackupDir()
{
	return QDir(getOBSConfigDir()).absoluteFilePath("备份目录");
}

QString QuelvarSettingsDialog::backupDirInUse() const
{
	// A field of blanks counts as empty and means the default folder.
	const QString chosen = backupDirEdit->text().trimmed();
	return chosen.isEmpty() ? defaultBackupDir() : chosen;
}

void QuelvarSettingsDialog::refreshProfileAndSceneLists()
{
	const QString configDir = getOBSConfigDir();
	refill(profileCombo, profilesIn(profilesFolder(configDir)), "ProfileDir", "Profile");
	// From OBS 31, which keeps [Basic] in user.ini, the scene collection's file name is stored with its extension.
	refill(sceneCombo, sceneCollectionsIn(sceneCollectionsFolder(configDir)), "SceneCollectionFile",
	       "SceneCollection", frontend().get_user_config ? ".json" : "");
}

void QuelvarSettingsDialog::refreshBackupList()
{
	backupList->clear();
	// The folder travels with the item as user data and selectedBackupOrTell reads it back, so the
	// label is free to differ from the path.
	for (const LocalBackup &backup : listLocalBackups(backupDirInUse()))
		(new QListWidgetItem(backup.label, backupList))->setData(Qt::UserRole, backup.folder);
}

// Disables just three buttons; other handlers rely on the busy flag through warnIfBusy. The bar
// goes back to 0 both at the start and at the end.
void QuelvarSettingsDialog::setBusy(bool isBusy)
{
	busy = isBusy;
	for (QPushButton *button : {backupButton, restoreButton, debugButton})
		button->setEnabled(!busy);
	progressBar->setVisible(busy);
	progressBar->setValue(0);
}

bool QuelvarSettingsDialog::warnIfBusy()
{
	if (!busy)
		return false;
	showWarning(this, "提示", "有操作正在进行中，请稍候");
	return true;
}

// An empty result means that the user has already been told why, so callers simply return.
QString QuelvarSettingsDialog::selectedBackupOrTell(const QString &whenNoneIsSelected)
{
	// value(0) gives null on an empty selection, where first() would not be allowed.
	const QListWidgetItem *item = backupList->selectedItems().value(0);
	const QString folder = item ? item->data(Qt::UserRole).toString() : QString();
	if (!item)
		showInformation(this, "提示", whenNoneIsSelected);
	else if (folder.isEmpty())
		showWarning(this, "错误", "无法获取备份路径");
	return folder;
}

void QuelvarSettingsDialog::showOperationProgress(int percent, const QString &text)
{
	progressBar->setValue(percent);
	statusLabel->setText(text);
}

OperationProgressCallback QuelvarSettingsDialog::progressRelay()
{
	// The lambda touches widgets, so it is wrapped by workers.relay before it goes to the work
	// that reports through it.
	return workers.relay([this](int percent, const QString &text) { showOperationProgress(percent, text); });
}

void QuelvarSettingsDialog::onBrowseBackupDir()
{
	const QString folder = askFolder(this, "选择备份目录", backupDirEdit->text());
	if (folder.isEmpty())
		return;
	backupDirEdit->setText(folder);
	refreshBackupList();
}

void QuelvarSettingsDialog::onDeleteBackupClicked()
{
	if (warnIfBusy())
		return;
	const QString folder = selectedBackupOrTell("请选择要删除的备份");
	const QString question = "确定要删除选中的备份吗？\n\n备份名称：%1\n\n此操作不可恢复。";
	if (folder.isEmpty() || !askYesNo(this, "确认删除", question.arg(QDir(folder).dirName()), DefaultAnswer::No))
		return;

	// The folder can vanish while the question is open, so this is tested after the answer.
	if (!QDir(folder).exists())
		return showWarning(this, "错误", "备份目录不存在");
	// A backup that is not removed whole stays listed, so that it can be deleted again.
	const platform::FolderRemoval removal =
		platform::removeFolderUnlessInUse(toPath(folder), backupEntry::metadata);
	refreshBackupList();
	if (removal == platform::FolderRemoval::inUse)
		showWarning(this, "错误", "备份中的文件正在使用中（例如已恢复的场景正在使用其中的媒体），无法删除");
	else if (removal == platform::FolderRemoval::failed)
		showWarning(this, "错误", "删除备份失败，请检查文件权限");
	else
		showInformation(this, "成功", "备份已删除");
}

void QuelvarSettingsDialog::onBackupClicked()
{
	if (warnIfBusy())
		return;
	const QString profile = profileCombo->currentText();
	const QString collection = sceneCombo->currentText();
	if (profile.isEmpty() || collection.isEmpty()) {
		showWarning(this, "提示", "请先选择要备份的配置和场景集合");
		return;
	}

	setBusy(true);
	statusLabel->setText("正在备份...");
	// The captures are evaluated here, before the work starts, so the work reads no widget and
	// later changes in the dialog do not reach it.
	workers.run(
		[profile, collection, root = backupDirInUse(), progress = progressRelay()] {
			return BackupManager::createBackup(profile, collection, root, progress);
		},
		[this](bool ok) { onBackupFinished(ok); });
}

void QuelvarSettingsDialog::onBackupFinished(bool ok)
{
	// A backup that lacks some of its media is a failure, but is listed all the same.
	setBusy(false);
	refreshBackupList();
	statusLabel->setText(ok ? "备份成功" : "备份失败");
	if (ok)
		showInformation(this, "备份成功", "备份成功！");
	else
		showCritical(this, "错误", "备份失败，请查看日志获取详细信息");
}

void QuelvarSettingsDialog::onRestoreClicked()
{
	if (warnIfBusy())
		return;
	const QString folder = selectedBackupOrTell("请选择要恢复的备份");
	if (folder.isEmpty() || !askYesNo(this, "确认", restoreQuestion, DefaultAnswer::No))
		return;

	setBusy(true);
	statusLabel->setText("正在恢复...");
	workers.run([folder, progress = progressRelay()] { return BackupManager::restoreBackup(folder, progress); },
		    [this](const RestoreResult &result) { onRestoreFinished(result); });
}

void QuelvarSettingsDialog::onRestoreFinished(const RestoreResult &result)
{
	setBusy(false);
	// A restore may have changed the profiles and scene collections on disk, so their lists are
	// read again, after a failure too.
	refreshProfileAndSceneLists();
	refreshBackupList();
	statusLabel->setText(result.success ? "恢复成功" : "恢复失败");
	if (!result.success)
		showCritical(this, "错误", QString("恢复失败\n\n%1").arg(result.error));
	else if (askYesNo(this, "恢复成功", "恢复成功！\n\n" + restoreSummaryAndOffer(result), DefaultAnswer::Yes))
		restartObs(this);
}

} // namespace quelvar
