#include "backup/debug-configs.hpp"

#include "common/http.hpp"
#include "common/safe-name.hpp"
#include "common/services.hpp"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace quelvar {

DebugConfigList fetchDebugConfigs(const QString &password)
{
	const QString target = "/quick-debug-config.php?action=get&password=" + queryValue(password);
	const QString url = serviceUrl(readServiceSettings().configServer, target);
	if (!url.isEmpty() && !isSafeSourceOfCode(url))
		return {{}, "一键调试服务地址必须使用 https（本机地址除外），否则密码会以明文发送"};
	const HttpResult response = httpGet(url, {}, windowsWaitLimit);
	if (!response.ok)
		return {{}, QString("网络请求失败\n\n%1").arg(response.error)};

	QJsonParseError parse;
	const QJsonObject reply = QJsonDocument::fromJson(response.body, &parse).object();
	if (parse.error != QJsonParseError::NoError)
		return {{}, QString("解析服务器响应失败\n\n%1").arg(parse.errorString())};
	if (!reply["success"].toBool())
		return {{}, serverText(reply["message"].toString("获取配置失败"))};

	DebugConfigList list;
	for (const QJsonValue entry : reply["configs"].toArray()) {
		list.entries.append({
			.name = entry["name"].toString("未命名"),
			.downloadUrl = entry["downloadUrl"].toString(),
			.sizeFormatted = entry["sizeFormatted"].toString(),
			.uploadTime = entry["uploadTime"].toString(),
		});
	}
	return list;
}

} // namespace quelvar
