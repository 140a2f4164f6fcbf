/*
 * Holds the font part of the asset dialog: it gets a font installed and adds a text in it to the
 * scene. A font whose file name is already installed goes straight to the text source. Any other
 * is installed by a worker, and the result handler then leads to onFontInstalled or
 * onFontInstallFailed. Every path adds text through addFontTextSource, which shows a status only
 * on success.
 */
#include "assets/asset-library-dialog.hpp"
#include "assets/import/asset-files.hpp"
#include "assets/import/font-assets.hpp"
#include "assets/import/font-install.hpp"
#include "common/files.hpp"
#include "common/log.hpp"
#include "common/prompts.hpp"
#include "common/restart.hpp"

#include <QFile>
#include <QProgressBar>

namespace quelvar {
namespace {

FontInstallResult installAndLog(const FontJob &job)
{
	FontInstallResult result = installFontFile(job);
	// This error alone is no failed installation, because installFontFile then tries the user's
	// folder. With NotCopied it is the only thing logged here.
	if (result.systemCopyError)
		assetLog.warning("CopyFile 失败 (err=%lu), 尝试用户目录安装",
				 static_cast<unsigned long>(result.systemCopyError.value()));
	if (result.installed)
		assetLog.info("字体已安装: %s", result.name.c_str());
	else if (result.problem == FontInstallProblem::NotAFont)
		assetLog.warning("系统无法加载此字体文件: %s", qUtf8Printable(fromPath(job.file.filename())));
	else if (result.problem == FontInstallProblem::NoFontsFolder)
		assetLog.error("无法确定字体目录");
	return result;
}

} // namespace

void AssetLibraryDialog::applyInstalledFont(const AssetItem &asset)
{
	// The base name serves twice: as the text to show, and as the family when none can be read
	// from the installed file.
	const QString name = asset.baseName();
	const bool added = addFontTextSource(fontFamilyForFile(installedFontFile(assetFileName(asset)), name), name);
	reportDownload(asset);
	setStatus(QString(added ? "字体 \"%1\" 已添加到场景" : "%1 导入OBS失败").arg(name), !added);
}

// True means that the text was added or that an installation has begun. How the installation ends
// is known only to the result handler below.
bool AssetLibraryDialog::installFont(const QString &fontPath, const AssetItem &asset)
{
	const QString displayName = asset.baseName();
	if (const QString installed = installedFontFile(fontPath); !installed.isEmpty()) {
		const QString family = fontFamilyForFile(installed, displayName);
		setStatus(QString("字体已安装：%1，正在添加文字源").arg(family), false);
		const bool added = addFontTextSource(family, displayName);
		if (added)
			reportDownload(asset);
		else
			setStatus(QString("%1 导入OBS失败").arg(displayName), true);
		return added;
	}

	// Until the system has loaded the font, it counts as no download.
	setStatus(QString("正在安装字体：%1 ...").arg(displayName), false);
	showBusyProgress();
	// The family is read here and not in the worker, because qtFamilyOf belongs to the GUI thread.
	const FontJob job = {toPath(fontPath), displayName.toStdString(), qtFamilyOf(fontPath).toStdString()};
	// The job, the asset and the path are captured by value, since this method has returned by the
	// time they are used.
	workers.run([job] { return installAndLog(job); },
		    [this, asset, fontPath](const FontInstallResult &result) {
			    progressBar->hide();
			    if (result.installed) {
				    reportDownload(asset);
				    return onFontInstalled(QString::fromStdString(result.name), asset.baseName());
			    }
			    // Kept, it would be taken again at the next click instead of a new download.
			    if (result.problem == FontInstallProblem::NotAFont)
				    QFile::remove(fontPath);
			    onFontInstallFailed(result.problem);
		    });
	return true;
}

void AssetLibraryDialog::onFontInstalled(const QString &installedName, const QString &displayName)
{
	// The font is installed even if no text could be added, so the restart is offered either way
	// and only the wording differs.
	const bool added = addFontTextSource(installedName, displayName);
	if (!added)
		setStatus(QString("%1 导入OBS失败").arg(displayName), true);

	const QString done = added ? "字体 \"%1\" 已安装并添加到场景。" : "字体 \"%1\" 已安装。";
	const QString question = done.arg(installedName) + "\n\n重启 OBS 后字体将正确显示。\n\n是否立即重启 OBS？";
	// The dialog closes only after a yes and a restart that restartObs reports as under way.
	if (askYesNo(this, "字体安装成功", question, DefaultAnswer::Yes) && restartObs(this))
		closeForRestart();
}

void AssetLibraryDialog::onFontInstallFailed(FontInstallProblem problem)
{
	// The last branch stands for NotCopied. None does not get here, since installFontFile names a
	// problem whenever it does not install.
	if (problem == FontInstallProblem::NotAFont)
		setStatus("字体安装失败：系统无法加载此字体文件", true);
	else if (problem == FontInstallProblem::NoFontsFolder)
		setStatus("字体安装失败：无法确定系统的字体目录", true);
	else
		setStatus("字体安装失败：无法复制文件（需要管理员权限）", true);
}

bool AssetLibraryDialog::addFontTextSource(const QString &family, const QString &text)
{
	const Outcome outcome = addFontTextToScene(family, text);
	if (outcome.ok)
		setStatus(outcome.message, false);
	return outcome.ok;
}

} // namespace quelvar
