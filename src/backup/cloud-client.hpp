#pragma once

#include "common/http.hpp"
#include "common/json.hpp"
#include "common/safe-name.hpp"
#include "common/services.hpp"

namespace quelvar {

struct CloudSignature {
	QString signature; // HMAC-SHA256 of the account code and the timestamp, in lower-case hexadecimal.
	QString timestamp; // Seconds since the Unix epoch.
};

CloudSignature makeCloudSignature(const QString &accountCode, const QByteArray &signingKey);

struct CloudBackup {
	QString id;
	QString fileName;
	QString fileUrl;
	QString sizeFormatted;
	QString profileName;
	QString sceneName;
	QString uploadTime;
};

class CloudReply {
public:
	explicit CloudReply(HttpResult result);

	const HttpResult &http() const { return exchange; }
	bool isReadable() const { return static_cast<bool>(body); }
	bool succeeded() const { return exchange.ok && value("success").toBool(); }
	// The service itself said no, as it does to a wrong account code. A broken connection is no refusal.
	bool wasRefused() const;

	QString message(const QString &whenMissing = {}) const
	{
		return serverText(value("message").toString(whenMissing));
	}
	QJsonValue data(const char *key) const { return value("data")[key]; }
	QList<CloudBackup> backups() const;

private:
	QJsonValue value(const char *key) const { return body.object.value(key); }

	HttpResult exchange;
	ParsedObject body;
};

// One account's requests to the cloud-backup service. Each blocks, on whichever thread makes it.
class CloudClient {
public:
	explicit CloudClient(QString accountCode) : accountCode(std::move(accountCode)) {}

	// Says which service setting is missing or unsafe, if one is. Every request then fails with this, and sends
	// nothing.
	QString settingsError() const;

	CloudReply upload(const QString &zip, const QString &name, const HttpProgressCallback &progress) const;
	// Of the backup, the service is told the file's name and URL, the profile and the scene collection.
	CloudReply record(const CloudBackup &backup, qint64 fileSize) const;
	// These two are made while OBS's windows wait, so each gives up after windowsWaitLimit.
	CloudReply list() const;
	CloudReply remove(const QString &id) const;

private:
	CloudReply send(const QString &target, const std::function<HttpResult(const QString &url)> &exchange) const;
	CloudReply postSigned(const QString &target, QJsonObject body, std::chrono::milliseconds deadline) const;

	QString accountCode; // A secret: never log, show or store it.
	ServiceSettings settings = readServiceSettings();
};

} // namespace quelvar
