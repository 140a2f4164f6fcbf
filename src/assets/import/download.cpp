#include "assets/asset-library-dialog.hpp"
#include "assets/click-throttle.hpp"
#include "assets/hotkey/hotkey-dialog.hpp"
#include "assets/import/asset-files.hpp"
#include "assets/import/config-pack.hpp"
#include "assets/import/font-assets.hpp"
#include "assets/import/lut-filter.hpp"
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
	// There is no digest to check code by: whoever could change the catalogue on its way could choose it.
	const bool isCode = asset.bringsCode();
	const char *what = asset.kind() == AssetKind::Plugin ? "插件" : "配置包";
	if (isCode && !isSafeSourceOfCode(services.assetServer)) {
		assetLog.error("%s来自未经 https 取得的素材目录，已拒绝: %s", what, qUtf8Printable(asset.url));
		setStatus(QString("下载失败：%1只能来自通过 https 取得的素材目录").arg(what), true);
		return;
	}
	if (isCode && !isSafeSourceOfCode(asset.url)) {
		assetLog.error("%s地址不是 https，已拒绝: %s", what, qUtf8Printable(asset.url));
		setStatus(QString("下载失败：%1只能通过 https 下载").arg(what), true);
		return;
	}
	if (const QString file = findDownloadedAsset(asset, folder); !file.isEmpty()) {
		importAndReport(asset, file);
		return;
	}

	const QString file = folder + "/" + assetFileName(asset);
	startDownload(asset.url, file, downloadReferer(services, asset.url), isCode,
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
	const QPointer self(this);
	const bool imported = importToObs(asset, filePath);
	if (!self)
		return;
	if (imported)
		reportDownload(asset);
	setStatus(QString(imported ? "%1 已添加到OBS" : "%1 导入OBS失败").arg(asset.baseName()), !imported);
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
		return installFont(filePath, asset.baseName());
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
	// The status line is written over once the import is reported.
	if (!outcome.whole)
		showWarning(this, "部分分组未能创建", outcome.message);
	return outcome.ok;
}

void AssetLibraryDialog::reportDownload(const AssetItem &asset) const
{
	if (!asset.key.isEmpty())
		runDetached([url = downloadCounterUrl(services, asset.key)] { httpGet(url, {}); });
}

} // namespace quelvar
