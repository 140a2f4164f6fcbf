/*
 * Refuses an asset that brings code unless both the asset server and the asset's own address pass
 * isSafeSourceOfCode, and logs the address of each refusal.
 */
#include "assets/import/code-gate.hpp"

#include "common/log.hpp"

namespace quelvar {

QString codeRefusal(const AssetItem &asset, const ServiceSettings &services)
{
	if (!asset.bringsCode())
		return {};
	const char *what = asset.kind() == AssetKind::Plugin ? "插件" : "配置包";
	// The server comes first: an https address means little if the list that names it could be
	// altered.
	if (!isSafeSourceOfCode(services.assetServer)) {
		assetLog.error("%s来自未经 https 取得的素材目录，已拒绝: %s", what, qUtf8Printable(asset.url));
		return QString("%1只能来自通过 https 取得的素材目录").arg(what);
	}
	if (!isSafeSourceOfCode(asset.url)) {
		assetLog.error("%s地址不是 https，已拒绝: %s", what, qUtf8Printable(asset.url));
		return QString("%1只能通过 https 下载").arg(what);
	}
	return {};
}

} // namespace quelvar
