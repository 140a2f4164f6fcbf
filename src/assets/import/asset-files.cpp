#include "assets/import/asset-files.hpp"

#include "common/files.hpp"
#include "common/safe-name.hpp"

#include <QDir>
#include <QStandardPaths>
#include <QUrl>

namespace quelvar {
namespace {

constexpr const char *previewMark = "_preview.";

QString fileNameFor(const QString &assetName, const QString &url)
{
	const QString name = safeFileName(assetName);
	const QString urlSuffix = QFileInfo(QUrl(url).fileName(QUrl::FullyDecoded)).suffix();
	if (!QFileInfo(name).suffix().isEmpty() || urlSuffix.isEmpty())
		return name;
	return safeFileName(name + "." + urlSuffix);
}

bool isFile(const QString &path)
{
	return QFileInfo(path).isFile();
}

} // namespace

QString assetFileName(const AssetItem &asset)
{
	return fileNameFor(asset.name, asset.url);
}

QString previewFileName(const AssetItem &asset)
{
	const QFileInfo file(fileNameFor(asset.name, asset.videoUrl()));
	if (!asset.hasTrailer())
		return file.fileName();
	return file.baseName() + previewMark + (file.suffix().isEmpty() ? "mp4" : file.suffix());
}

QString previewCacheDir()
{
	QString folder = QStandardPaths::writableLocation(QStandardPaths::TempLocation) + "/OBSAssetPreview";
	QDir().mkpath(folder);
	return folder;
}

QString moveIntoCategoryDir(const QString &file, const QString &categoryDir)
{
	QDir().mkpath(categoryDir);
	QString target = categoryDir + "/" + QFileInfo(file).fileName();
	if (isFile(target))
		return target;

	std::error_code error;
	std::filesystem::rename(toPath(file), toPath(target), error);
	if (!error)
		return target;

	// It is on another drive, or it is being played: Windows then lets it be read, but not moved or removed.
	if (!copyFile(file, target))
		return {};
	QFile::remove(file);
	return target;
}

QString findDownloadedAsset(const AssetItem &asset, const QString &categoryDir)
{
	const QString name = assetFileName(asset);
	const QString cached = previewCacheDir() + "/" + name;
	// Under such a name the cache may hold the trailer of another asset. Code is never taken from there:
	// previews come from any address.
	if (!asset.bringsCode() && !name.contains(previewMark, Qt::CaseInsensitive) && isFile(cached))
		return moveIntoCategoryDir(cached, categoryDir);

	const QString downloaded = categoryDir + "/" + name;
	return isFile(downloaded) ? downloaded : QString();
}

} // namespace quelvar
