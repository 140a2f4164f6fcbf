#pragma once

#include "assets/catalogue/asset-item.hpp"
#include "common/http.hpp"
#include "common/services.hpp"

#include <QList>

#include <optional>

// The requests and replies of the asset server and of the service that guards its categories.
namespace quelvar {

struct PageRequest {
	int page = 1;
	int pageSize = 0;
	QString category;
	QString search;
};

struct AssetPage {
	int page = 1;
	int totalPages = 1;
	int totalItems = 0;
	QList<AssetItem> items; // In the order in which they are shown.
};

// A page request as it ended. The body of the exchange is not kept.
struct PageReply {
	HttpResult http;
	std::optional<AssetPage> page; // Nothing when the exchange failed, or the server refused.
};

struct CategoryAccess {
	bool enabled = true;
	bool requiresPassword = false;
};

// By category value. A category that is not in it is open to all.
using FeatureSettings = QMap<QString, CategoryAccess>;

struct PasswordVerdict {
	bool accepted = false;
	QString message;
};

QString pageUrl(const ServiceSettings &services, const PageRequest &request);
QString downloadCounterUrl(const ServiceSettings &services, const QString &key);
QString featureSettingsUrl(const ServiceSettings &services);
QString featurePasswordUrl(const ServiceSettings &services, const QString &feature, const QString &password);

// These two give nothing when the server refused, or did not send a JSON object. Of a page, no more items are taken
// than were asked for, and entries that are not objects are skipped.
std::optional<AssetPage> parseAssetPage(const QByteArray &body, int pageSize);
std::optional<FeatureSettings> parseFeatureSettings(const QByteArray &body);
// For a worker: a page may be large enough to hold the GUI thread for seconds while it is read.
PageReply fetchAssetPage(const QString &url, int pageSize);
PasswordVerdict parsePasswordVerdict(const QByteArray &body);

// The Referer for a thumbnail or a preview, and the one for an asset itself. Empty for other people's servers.
QByteArray previewReferer(const ServiceSettings &services, const QString &url);
QByteArray downloadReferer(const ServiceSettings &services, const QString &url);

// Why a request failed, also when all that went wrong was its status.
QString failureText(const HttpResult &result);

} // namespace quelvar
