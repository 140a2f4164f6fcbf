#pragma once

#include <QMetaType>
#include <QString>

namespace quelvar {

enum class AssetKind { Video, Image, Gift, Font, Config, Plugin, Filter, StreamingText, Other };

// The server names a type in English or in Chinese.
AssetKind assetKindOf(const QString &type);

// The sub-folder of the download folder that holds this kind.
QString folderNameOf(AssetKind kind);

// One asset of the catalogue. All of it is outside text.
struct AssetItem {
	int id = 0;
	QString name; // A file name, with its suffix.
	QString key;  // What the download counter knows the asset by.
	QString url;
	QString type;
	QString sizeFormatted;
	qint64 size = 0;
	int downloadCount = 0;
	bool isFeatured = false;
	QString thumbnailUrl;
	QString previewUrl;
	QString pluginId;

	// The name that the user sees.
	QString baseName() const;
	AssetKind kind() const { return assetKindOf(type); }
	// A plug-in is code, and so is a config pack: it may create a filter that loads a library it names.
	bool bringsCode() const { return kind() == AssetKind::Plugin || kind() == AssetKind::Config; }

	// What the player plays, and whether that is a file other than the asset itself.
	QString videoUrl() const { return previewUrl.isEmpty() ? url : previewUrl; }
	bool hasTrailer() const { return videoUrl() != url; }
};

// The text of the tag on the asset's card.
QString assetTypeLabel(const AssetItem &asset);

} // namespace quelvar

Q_DECLARE_METATYPE(quelvar::AssetItem)
