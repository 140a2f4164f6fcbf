#include "backup/cloud-client.hpp"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMessageAuthenticationCode>

namespace quelvar {

CloudSignature makeCloudSignature(const QString &accountCode, const QByteArray &signingKey)
{
	const QString timestamp = QString::number(QDateTime::currentSecsSinceEpoch());
	const QByteArray message = (accountCode + timestamp).toUtf8();
	return {QMessageAuthenticationCode::hash(message, signingKey, QCryptographicHash::Sha256).toHex(), timestamp};
}

CloudReply::CloudReply(HttpResult result) : exchange(std::move(result)), body(parseJsonObject(exchange.body)) {}

bool CloudReply::wasRefused() const
{
	return !succeeded() && exchange.error.isEmpty() && (isReadable() || exchange.statusCode / 100 == 4);
}

QList<CloudBackup> CloudReply::backups() const
{
	QList<CloudBackup> backups;
	for (const QJsonValue entry : data("backups").toArray()) {
		backups.append({
			.id = entry["id"].toVariant().toString(), // A database's id is often a number.
			.fileName = entry["fileName"].toString(),
			.fileUrl = entry["fileUrl"].toString(),
			.sizeFormatted = entry["sizeFormatted"].toString(),
			.profileName = entry["profileName"].toString(),
			.sceneName = entry["sceneName"].toString(),
			.uploadTime = entry["uploadTime"].toString(),
		});
	}
	return backups;
}

QString CloudClient::settingsError() const
{
	if (settings.cloudServer.isEmpty())
		return "未配置服务地址";
	// The same rule as for code: the requests carry the account code, and a backup the stream key.
	if (!isSafeSourceOfCode(settings.cloudServer))
		return "服务地址必须使用 https（本机地址除外），否则账号码和备份中的推流密钥会以明文发送";
	return settings.cloudSigningKey.isEmpty() ? "未配置签名密钥" : "";
}

CloudReply CloudClient::upload(const QString &zip, const QString &name, const HttpProgressCallback &progress) const
{
	const auto [signature, timestamp] = makeCloudSignature(accountCode, settings.cloudSigningKey);
	const QMap<QString, QString> fields = {
		{"activation_code", accountCode}, {"name", name},           {"signature", signature},
		{"timestamp", timestamp},         {"type", "cloud_backup"},
	};
	return send("/upload.php",
		    [&](const QString &url) { return httpUploadMultipart(url, zip, "file", fields, progress); });
}

CloudReply CloudClient::record(const CloudBackup &backup, qint64 fileSize) const
{
	const QJsonObject body = {
		{"fileName", backup.fileName},       {"fileSize", fileSize},          {"fileUrl", backup.fileUrl},
		{"profileName", backup.profileName}, {"sceneName", backup.sceneName},
	};
	return postSigned("/cloud-backup.php?action=record", body, {});
}

CloudReply CloudClient::list() const
{
	return send("/cloud-backup.php?action=list&activationCode=" + queryValue(accountCode),
		    [](const QString &url) { return httpGet(url, {}, windowsWaitLimit); });
}

CloudReply CloudClient::remove(const QString &id) const
{
	return postSigned("/cloud-backup.php?action=delete", {{"backupId", id}}, windowsWaitLimit);
}

CloudReply CloudClient::send(const QString &target, const std::function<HttpResult(const QString &)> &exchange) const
{
	HttpResult unsent;
	unsent.error = settingsError();
	return CloudReply(unsent.error.isEmpty() ? exchange(serviceUrl(settings.cloudServer, target)) : unsent);
}

CloudReply CloudClient::postSigned(const QString &target, QJsonObject body, std::chrono::milliseconds deadline) const
{
	const auto [signature, timestamp] = makeCloudSignature(accountCode, settings.cloudSigningKey);
	body["activationCode"] = accountCode;
	body["signature"] = signature;
	body["timestamp"] = timestamp;
	return send(target, [&body, deadline](const QString &url) {
		return httpPostJson(url, QJsonDocument(body).toJson(QJsonDocument::Compact), deadline);
	});
}

} // namespace quelvar
