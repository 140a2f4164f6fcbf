/*
 * Opens the right preview for an asset and lets the user import it from there. A throttled click
 * reaches showPreview, which chooses between picture, font, video and browser by the preview URL
 * first and the asset's kind second. Pictures and fonts open at once and are filled when a
 * worker's reply arrives; a video is looked for on disk, downloaded into the cache if it is
 * missing, and only then gets its player. The apply button of each window leads to
 * downloadAndImport.
 */
#include "assets/asset-library-dialog.hpp"
#include "assets/click-throttle.hpp"
#include "assets/import/asset-files.hpp"
#include "assets/preview/font-preview.hpp"
#include "assets/preview/picture-preview.hpp"
#include "assets/preview/player-window.hpp"

#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

namespace quelvar {
namespace {

bool isVideoUrl(const QString &url)
{
	// Only the URL's path counts, so a query does not hide the suffix: "clip.MP4?v=2" gives "mp4".
	const QString suffix = QFileInfo(QUrl(url).path(QUrl::FullyDecoded)).suffix().toLower();
	return QStringList{"mp4", "mov", "avi", "mkv", "webm"}.contains(suffix);
}

QString pictureUrlOf(const AssetItem &asset)
{
	if (!asset.previewUrl.isEmpty())
		return asset.previewUrl;
	// For these two kinds url is the last resort, behind the thumbnail; for the others the
	// thumbnail is not considered.
	const bool isPackage = asset.kind() == AssetKind::Config || asset.kind() == AssetKind::Plugin;
	return isPackage && !asset.thumbnailUrl.isEmpty() ? asset.thumbnailUrl : asset.url;
}

// Any other scheme would let the server start a program.
void openInBrowser(const QUrl &url)
{
	if (url.scheme() == "http" || url.scheme() == "https")
		QDesktopServices::openUrl(url);
}

} // namespace

void AssetLibraryDialog::onPreviewAsset(AssetItem asset)
{
	static ClickThrottle throttle(std::chrono::milliseconds(500));
	if (throttle.accept())
		showPreview(asset);
}

void AssetLibraryDialog::showPreview(const AssetItem &asset)
{
	if (!asset.previewUrl.isEmpty())
		return isVideoUrl(asset.previewUrl) ? showVideoPreview(asset) : showImagePreview(asset);

	switch (asset.kind()) {
	case AssetKind::Video:
		return showVideoPreview(asset);
	case AssetKind::Font:
		return showFontPreview(asset);
	case AssetKind::StreamingText:
	case AssetKind::Other:
		return openInBrowser(QUrl(asset.url));
	default:
		return showImagePreview(asset);
	}
}

void AssetLibraryDialog::showImagePreview(const AssetItem &asset)
{
	auto *preview = new PicturePreview(asset.baseName(), this);
	const QString url = pictureUrlOf(asset);
	// The raw pointer is enough here, because openPreview calls this only while the preview
	// exists.
	openPreview(preview, asset, url, [=](const HttpResult &reply) { preview->onPreviewImageLoaded(reply, url); });
}

void AssetLibraryDialog::showFontPreview(const AssetItem &asset)
{
	auto *preview = new FontPreview(asset.baseName(), this);
	if (asset.thumbnailUrl.isEmpty())
		openPreview(preview, asset, asset.url, std::bind_front(&FontPreview::onPreviewFontLoaded, preview));
	else
		openPreview(preview, asset, asset.thumbnailUrl,
			    std::bind_front(&FontPreview::onFontPreviewImageLoaded, preview));
}

// The reply is dropped when the preview has been closed meanwhile.
void AssetLibraryDialog::openPreview(PreviewWindow *preview, const AssetItem &asset, const QString &url,
				     std::function<void(const HttpResult &)> onLoaded)
{
	connect(preview, &PreviewWindow::applyClicked, this, [this, asset] { downloadAndImport(asset); });
	preview->show();
	preview->raise();
	// The referer is worked out here, before the worker starts, so the worker does not touch
	// services.
	workers.run([url, referer = previewReferer(services, url)] { return httpGet(url, referer); },
		    [preview = QPointer(preview), onLoaded = std::move(onLoaded)](const HttpResult &reply) {
			    // A closed window is deleted by Qt only a little later, so the pointer alone would
			    // not tell that it was closed.
			    if (preview && preview->isVisible())
				    onLoaded(reply);
		    });
}

void AssetLibraryDialog::showVideoPreview(const AssetItem &asset)
{
	const QString name = previewFileName(asset);
	const QString cached = previewCacheDir() + "/" + name;
	// The cache comes first, then the folder of downloads; with a file in either, nothing is
	// fetched.
	for (const QString &file : {cached, QString(downloadDirFor(asset.type) + "/" + name)}) {
		if (QFileInfo(file).isFile())
			return openVideoPlayer(asset, file);
	}

	setStatus(QString("正在下载视频: %1 ...").arg(asset.baseName()), false);
	const QString url = asset.videoUrl();
	startDownload(
		url, cached, previewReferer(services, url), false,
		[this, asset, cached](const HttpResult &result) { onPreviewVideoDownloaded(result, cached, asset); });
}

void AssetLibraryDialog::onPreviewVideoDownloaded(const HttpResult &result, const QString &filePath,
						  const AssetItem &asset)
{
	if (!result.ok)
		return setStatus(QString("视频下载失败: %1").arg(failureText(result)), true);
	setStatus({}, false);
	openVideoPlayer(asset, filePath);
}

void AssetLibraryDialog::openVideoPlayer(const AssetItem &asset, const QString &filePath)
{
	auto *player = new PlayerWindow(asset.baseName(), filePath, this);
	connect(player, &PlayerWindow::applyClicked, this, [this, player, asset] { importFromPlayer(*player, asset); });
	player->show();
	player->raise();
	// Last, because the window may be deleted during the call.
	player->play();
}

// By the road of a download, which checks where code comes from and takes no code from the preview cache, nor
// a trailer for the asset. The asset's own file is moved there from the cache, and the player follows it.
void AssetLibraryDialog::importFromPlayer(PlayerWindow &player, const AssetItem &asset)
{
	// The import may close the player, and the library with it, which then takes the asset too.
	const QPointer window(&player);
	const QString played = player.file();
	const QString moved = downloadDirFor(asset.type) + "/" + QFileInfo(played).fileName();
	downloadAndImport(asset);
	// Follows the file only if it has gone from its old place and one of that name is in the
	// download folder; otherwise the player keeps its path.
	if (window && !QFileInfo::exists(played) && QFileInfo(moved).isFile())
		window->setFile(moved);
}

} // namespace quelvar
