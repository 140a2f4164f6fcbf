/*
 * Maps the server's type names to asset kinds through one table, which also supplies the folder
 * names and most of the card labels.
 */
#include "assets/catalogue/asset-item.hpp"

#include "common/safe-name.hpp"

#include <QFileInfo>

namespace quelvar {
namespace {

struct AssetType {
	AssetKind kind;
	const char *value;
	const char *label;
};

constexpr AssetType assetTypes[] = {
	{AssetKind::Video, "video", "视频"},   {AssetKind::Image, "image", "图片"},
	{AssetKind::Gift, "gift", "礼物"},     {AssetKind::Font, "font", "字体"},
	{AssetKind::Config, "config", "配置"}, {AssetKind::Plugin, "plugin", "插件"},
	{AssetKind::Filter, "filter", "滤镜"}, {AssetKind::StreamingText, "special", "流光字"},
};

} // namespace

AssetKind assetKindOf(const QString &type)
{
	// The match is exact and case-sensitive: "video" and "视频" both give Video, while "Video" falls
	// through to Other.
	for (const AssetType &each : assetTypes) {
		if (type == each.value || type == each.label)
			return each.kind;
	}
	return AssetKind::Other;
}

QString folderNameOf(AssetKind kind)
{
	for (const AssetType &each : assetTypes) {
		if (each.kind == kind)
			return each.label;
	}
	return "其他";
}

QString AssetItem::baseName() const
{
	// Only the last suffix is cut, so "intro.v2.mp4" becomes "intro.v2".
	return serverText(QFileInfo(name).completeBaseName());
}

QString assetTypeLabel(const AssetItem &asset)
{
	const AssetKind kind = asset.kind();
	// These two kinds show the server's own word instead of the table's label.
	if (kind != AssetKind::Other && kind != AssetKind::StreamingText)
		return folderNameOf(kind);
	return asset.type.isEmpty() ? "文件" : serverText(asset.type);
}

} // namespace quelvar
