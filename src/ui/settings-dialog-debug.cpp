/*
 * Runs the one-click debug flow: ask for a password, fetch the configurations, choose one, then
 * download and restore it. It all happens inside the click handler with events let through in
 * between, so the dialog can die on the way, and the steps that would touch it afterwards test for
 * that first. restorePackage also serves the cloud restore.
 */
#include "ui/settings-dialog.hpp"

#include "backup/debug-configs.hpp"
#include "common/prompts.hpp"
#include "common/safe-name.hpp"
#include "ui/debug-dialogs.hpp"
#include "ui/obs-debug-handler.hpp"

#include <QCoreApplication>
#include <QLabel>

namespace quelvar {
namespace {

// Nothing when the user cancels or has been told of a failure, or when the parent dies.
std::optional<DebugConfigEntry> chooseAmong(QWidget *parent, const DebugConfigList &configs)
{
	if (!configs.error.isEmpty()) {
		showCritical(parent, "错误", configs.error);
		return std::nullopt;
	}
	if (configs.entries.isEmpty()) {
		showInformation(parent, "提示", "未找到启用的配置文件");
		return std::nullopt;
	}

	// A single entry is taken without asking. Both arms become an optional, so a cancelled chooser
	// ends up as nothing.
	auto chosen =
		configs.entries.size() == 1 ? configs.entries.first() : debugConfigChooser(parent, configs.entries);
	if (chosen && chosen->downloadUrl.isEmpty()) {
		showCritical(parent, "错误", "配置文件下载地址为空");
		return std::nullopt;
	}
	return chosen;
}

} // namespace

void QuelvarSettingsDialog::onDebugClicked()
{
	if (warnIfBusy())
		return;
	setBusy(true);
	statusLabel->setText("正在启动一键调试...");

	const QPointer<QWidget> alive(this);
	// runDebug returns early in several places; with it kept apart, each of them still leads to
	// onDebugFinished, which clears the busy mark.
	runDebug();
	if (alive)
		onDebugFinished();
}

void QuelvarSettingsDialog::runDebug()
{
	const QString password = debugPasswordDialog(this);
	if (password.isEmpty() || !showStatusNow("正在获取配置列表..."))
		return;

	const std::optional<DebugConfigEntry> chosen = chooseAmong(this, fetchDebugConfigs(password));
	if (!chosen || !showStatusNow(QString("正在下载配置: %1").arg(serverText(chosen->name))))
		return;

	if (!restorePackage(chosen->downloadUrl, chosen->name, chosen->name))
		oneClickDebugLog.error("下载并恢复失败");
}

void QuelvarSettingsDialog::onDebugFinished()
{
	setBusy(false);
	statusLabel->setText("就绪");
	refreshProfileAndSceneLists();
	refreshBackupList();
}

bool QuelvarSettingsDialog::restorePackage(const QString &url, const QString &name, const QString &chosenName)
{
	// The callbacks hold a QPointer and not this, because the dialog may die while the restore is
	// still using them.
	const QPointer<QuelvarSettingsDialog> self(this);
	const auto progress = [self](int percent, const QString &text) {
		if (self) {
			self->showOperationProgress(percent, text);
			QCoreApplication::processEvents();
		}
	};
	const auto status = [self](const QString &text) {
		if (self)
			self->showStatusNow(text);
	};
	// The temporary handler lives until the call returns, even if the dialog dies meanwhile.
	return OBSDebugHandler(this).downloadAndRestore(url, name, backupDirInUse(), progress, status, chosenName);
}

bool QuelvarSettingsDialog::showStatusNow(const QString &text)
{
	const QPointer<QWidget> alive(this);
	statusLabel->setText(text);
	// While no operation is marked as running, a second click would start another inside this one.
	QCoreApplication::processEvents(busy ? QEventLoop::AllEvents : QEventLoop::ExcludeUserInputEvents);
	return !alive.isNull();
}

} // namespace quelvar
