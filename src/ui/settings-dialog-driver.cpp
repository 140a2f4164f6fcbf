/*
 * Takes the driver button from a click to a running installer and uses the button's own text to
 * show progress. An installer already on disk is checked at once, otherwise the package is
 * downloaded and unpacked first, and both routes meet in installDriverPackage. The slow steps run
 * on the workers, and the ok() of each DriverOutcome decides whether the next step starts. The
 * click disables the button, and resetDriverButton enables it again on success, on failure and
 * when polling gives up.
 */
#include "assets/library-settings.hpp"
#include "common/files.hpp"
#include "common/prompts.hpp"
#include "ui/settings-dialog.hpp"

#include <QFileInfo>
#include <QPushButton>
#include <QTimer>

namespace quelvar {
namespace {

// The device is looked for at most 20 times, one pollInterval apart, before the button offers the
// download again.
constexpr int mostPolls = 20;

} // namespace

void QuelvarSettingsDialog::onDownloadDriverClicked()
{
	downloadDriverButton->setEnabled(false);
	const DriverPaths paths(savedDownloadRoot());
	if (QFileInfo::exists(paths.installer)) {
		downloadDriverButton->setText("安装中...");
		// The host is copied into the task, so that the worker reads no member of the dialog.
		workers.run([paths, host = installerHost] { return checkInstaller(paths.installer, host); },
			    [this](const DriverOutcome &checked) { installDriverPackage(checked); });
		return;
	}

	downloadDriverButton->setText("下载中...");
	const HttpProgressCallback progress = oncePerPercent(
		workers.relay([this](qint64 received, qint64 total) { showDriverDownloadProgress(received, total); }));
	workers.run([paths, progress] { return downloadDriverPackage(paths, progress); },
		    [this, paths](const DriverOutcome &download) { onDriverDownloaded(download, paths); });
}

void QuelvarSettingsDialog::showDriverDownloadProgress(qint64 received, qint64 total)
{
	downloadDriverButton->setText(QString("下载 %1%").arg(received * 100 / total));
}

void QuelvarSettingsDialog::onDriverDownloaded(const DriverOutcome &download, const DriverPaths &paths)
{
	if (!download.ok())
		return failDriverInstall(download);
	downloadDriverButton->setText("解压中...");
	workers.run([paths, host = installerHost] { return unpackDriverPackage(paths, host); },
		    [this](const DriverOutcome &checked) { installDriverPackage(checked); });
}

void QuelvarSettingsDialog::installDriverPackage(const DriverOutcome &checked)
{
	if (!checked.ok())
		return failDriverInstall(checked);

	downloadDriverButton->setText("安装中...");
	// Events run while Windows asks for consent.
	const QPointer self(this);
	// This copy outlives the dialog, should an event delete it during the call. For the same
	// reason no member is touched again until self has been checked.
	const InstallerHost host = installerHost;
	const DriverOutcome started = startInstaller(checked, host);
	if (!self)
		return;
	if (!started.ok())
		return failDriverInstall(started);

	downloadDriverButton->setText("已启动安装");
	pollDriverInstalled(mostPolls);
}

void QuelvarSettingsDialog::pollDriverInstalled(int pollsLeft)
{
	// With the dialog as the timer's context, Qt drops the pending poll when the dialog is
	// destroyed.
	QTimer::singleShot(installerHost.pollInterval, this, [this, pollsLeft] {
		refreshDeviceList();
		if (hasCableDevice())
			resetDriverButton("安装成功");
		else if (pollsLeft > 1)
			pollDriverInstalled(pollsLeft - 1);
		else
			resetDriverButton("下载驱动");
	});
}

void QuelvarSettingsDialog::failDriverInstall(const DriverOutcome &failure)
{
	resetDriverButton("下载驱动");
	showWarning(this, failure.failureTitle, failure.failureText);
}

void QuelvarSettingsDialog::resetDriverButton(const QString &text)
{
	downloadDriverButton->setText(text);
	downloadDriverButton->setEnabled(true);
}

} // namespace quelvar
