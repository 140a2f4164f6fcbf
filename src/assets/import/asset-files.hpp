#pragma once

#include "assets/catalogue/asset-item.hpp"

// Where an asset's file lies on disk, and under which name.
namespace quelvar {

// One safe file name. A name without a suffix takes that of the URL.
QString assetFileName(const AssetItem &asset);

// The same for the video that previews the asset. A trailer is marked, so that it is never taken for the asset.
QString previewFileName(const AssetItem &asset);

// Where previewed videos are kept. It is created.
QString previewCacheDir();

// Moves the file into the folder, which is created, and returns its path there; a file of that name that is
// there already is kept instead. Empty on failure, and then the file stays where it was.
QString moveIntoCategoryDir(const QString &file, const QString &categoryDir);

// The asset's file in its download folder, which is moved there from the preview cache if need be. Empty
// when it has yet to be downloaded.
QString findDownloadedAsset(const AssetItem &asset, const QString &categoryDir);

} // namespace quelvar
