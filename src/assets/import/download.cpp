#include "assets/asset-library-dialog.hpp"
#include "assets/click-throttle.hpp"
#include "assets/hotkey/hotkey-dialog.hpp"
#include "assets/import/asset-files.hpp"
#include "assets/import/code-gate.hpp"
#include "assets/import/config-pack.hpp"
#include "assets/import/font-assets.hpp"
#include "assets/import/lut-file.hpp"
#include "assets/import/lut-filter.hpp"
#include "assets/import/media-check.hpp"
#include "assets/import/media-import.hpp"
#include "common/log.hpp"
#include "common/prompts.hpp"

#include <QDir>
#include <QProgressBar>

namespace quelvar {
namespace {

HttpResult downloadAsset(const QString &url, const QString &filePath, const QByteArray &referer, bool isCode,
			 const HttpProgressCallback &progress)
{
	HttpResult result = isCode ? httpDownloadCode(url, filePath, referer, progress)
				   : httpDownloadWholeFile(url, filePath, referer, progress);
	// Another download of it may have finished first, and Windows does not replace a file that is being played.
	result.ok = result.ok || QFileInfo(filePath).isFile();
	return result;
}

bool isCheckedBeforeImport(AssetKind kind)
{
	return kind == AssetKind::Video || kind == AssetKind::Image || kind == AssetKind::Gift ||
	       kind == AssetKind::Filter;
}

// Why OBS could not use the file as an asset of the kind, or empty text. A server may answer with a page of
// text instead of the file, and OBS would make a source of that which shows nothing. Blocks; any thread.
QString whyUnusable(AssetKind kind, const QString &file)
{
	switch (kind) {
	case AssetKind::Video:
		return playsAsMedia(file) ? QString() : "文件不是可以播放的视频";
	case AssetKind::Image:
	case AssetKind::Gift:
		return pictureSize(file) ? QString() : "文件不是可以显示的图片";
	case AssetKind::Filter:
		return lutFileProblem(file);
	default:
		return {};
	}
}

} // namespace

void AssetLibraryDialog::onDownloadAsset(AssetItem asset)
{
	static ClickThrottle throttle(std::chrono::milliseconds(1000));
	if (!throttle.accept())
		return;
	if (asset.kind() == AssetKind::Plugin && installedPlugins.isPluginInstalled(asset.pluginId))
		uninstallPlugin(asset);
	else
		downloadAndImport(asset);
}

void AssetLibraryDialog::downloadAndImport(const AssetItem &asset)
{
	setStatus(QString("正在下载：%1 ...").arg(asset.baseName()), false);
	const QString folder = downloadDirFor(asset.type);
	QDir().mkpath(folder);

	if (asset.kind() == AssetKind::Font && isFontInstalled(assetFileName(asset))) {
		applyInstalledFont(asset);
		return;
	}
	// Every road to an asset's file comes here: the card's button, and "应用" in each preview.
	if (const QString refusal = codeRefusal(asset, services); !refusal.isEmpty()) {
		setStatus("下载失败：" + refusal, true);
		return;
	}
	if (const QString file = findDownloadedAsset(asset, folder); !file.isEmpty()) {
		importAndReport(asset, file);
		return;
	}

	const QString file = folder + "/" + assetFileName(asset);
	startDownload(asset.url, file, downloadReferer(services, asset.url), asset.bringsCode(),
		      [this, asset, file](const HttpResult &result) { onAssetDownloaded(result, asset, file); });
}

void AssetLibraryDialog::startDownload(const QString &url, const QString &filePath, const QByteArray &referer,
				       bool isCode, std::function<void(const HttpResult &)> done)
{
	showBusyProgress();
	const HttpProgressCallback progress = oncePerPercent(
		workers.relay([this](qint64 received, qint64 total) { onDownloadProgress(received, total); }));
	workers.run([=] { return downloadAsset(url, filePath, referer, isCode, progress); },
		    [this, done = std::move(done)](const HttpResult &result) {
			    progressBar->hide();
			    done(result);
		    });
}

void AssetLibraryDialog::onAssetDownloaded(const HttpResult &result, const AssetItem &asset, const QString &filePath)
{
	if (result.ok)
		return importAndReport(asset, filePath);
	assetLog.error("下载失败: %s: %s", qUtf8Printable(asset.url), qUtf8Printable(failureText(result)));
	setStatus(QString("下载失败：%1").arg(failureText(result)), true);
}

void AssetLibraryDialog::importAndReport(const AssetItem &asset, const QString &filePath)
{
	const AssetKind kind = asset.kind();
	if (!isCheckedBeforeImport(kind))
		return importChecked(asset, filePath);

	showBusyProgress();
	workers.run([kind, filePath] { return whyUnusable(kind, filePath); },
		    [this, asset, filePath](const QString &problem) {
			    progressBar->hide();
			    if (problem.isEmpty())
				    return importChecked(asset, filePath);
			    // Kept, it would be taken again at the next click instead of a new download.
			    QFile::remove(filePath);
			    assetLog.error("不能导入 %s: %s", qUtf8Printable(filePath), qUtf8Printable(problem));
			    setStatus(QString("%1 导入OBS失败：%2").arg(asset.baseName(), problem), true);
		    });
}

void AssetLibraryDialog::importChecked(const AssetItem &asset, const QString &filePath)
{
	// A font is reported once it is installed, which happens on a worker.
	if (asset.kind() == AssetKind::Font) {
		installFont(filePath, asset);
		return;
	}
	const QPointer self(this);
	importFailure.clear();
	const bool imported = importToObs(asset, filePath);
	if (!self)
		return;
	if (imported)
		reportDownload(asset);
	QString text = QString(imported ? "%1 已添加到OBS" : "%1 导入OBS失败").arg(asset.baseName());
	if (!imported && !importFailure.isEmpty())
		text += "：" + importFailure;
	setStatus(text, !imported);
}

bool AssetLibraryDialog::importToObs(const AssetItem &asset, const QString &filePath)
{
	switch (asset.kind()) {
	case AssetKind::Video:
		return importVideo(asset.baseName(), filePath);
	case AssetKind::Image:
	case AssetKind::Gift:
		return addImageToScene(asset.baseName(), filePath) != nullptr;
	case AssetKind::Font:
		return installFont(filePath, asset);
	case AssetKind::Config:
		return importConfigPack(filePath);
	case AssetKind::Plugin:
		return installPlugin(filePath, asset);
	case AssetKind::Filter:
		return applyLutFilter(this, filePath, asset.baseName());
	default:
		return false;
	}
}

bool AssetLibraryDialog::importVideo(const QString &name, const QString &filePath)
{
	obs_sceneitem_t *item = addVideoToScene(name, filePath, settings.media);
	if (!item)
		return false;
	showItemHotkeyDialog(this, item);
	return true;
}

bool AssetLibraryDialog::importConfigPack(const QString &zipPath)
{
	const Outcome outcome = addConfigPackToScene(zipPath);
	setStatus(outcome.message, !outcome.ok);
	// The status line is written over once the import is reported, which then keeps the reason of a failure.
	if (!outcome.ok)
		importFailure = outcome.message;
	if (!outcome.whole)
		showWarning(this, "部分内容未能创建", outcome.message);
	return outcome.ok;
}

void AssetLibraryDialog::reportDownload(const AssetItem &asset) const
{
	if (!asset.key.isEmpty())
		runDetached([url = downloadCounterUrl(services, asset.key)] { httpGet(url, {}); });
}

} // namespace quelvar
