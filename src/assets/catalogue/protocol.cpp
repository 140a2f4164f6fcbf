/*
 * Builds the URLs for the asset server and the configuration server, and turns their JSON replies
 * into plain structs. Nothing is kept between calls. A reply counts only when its "success" field
 * is true, and fields that are missing or of the wrong type fall back to defaults. fetchAssetPage
 * joins the two halves by sending a request and parsing its reply in one call. The referer
 * functions choose by domain which requests carry the configured Referer.
 */
#include "assets/catalogue/protocol.hpp"

#include "common/json.hpp"
#include "common/safe-name.hpp"

#include <QJsonArray>

#include <algorithm>
#include <tuple>

namespace quelvar {
namespace {

QString assetListUrl(const ServiceSettings &services, const QString &query)
{
	return serviceUrl(services.assetServer, "/bucket-config.php" + query);
}

QString featureServiceUrl(const ServiceSettings &services, const QString &query)
{
	return serviceUrl(services.configServer, "/quick-debug-config.php" + query);
}

QString formatSize(qint64 size)
{
	struct Unit {
		qint64 bytes;
		const char *format;
	};
	// The largest unit comes first, since the first one that fits is used. 1536 is below the first
	// two and gives "1.5 KB"; 500 fits none and gives "500 B"; zero or less gives an empty text.
	constexpr Unit units[] = {{1 << 30, "%1 GB"}, {1 << 20, "%1 MB"}, {1 << 10, "%1 KB"}};

	for (const Unit &unit : units) {
		if (size >= unit.bytes)
			return QString(unit.format).arg(double(size) / double(unit.bytes), 0, 'f', 1);
	}
	return size > 0 ? QString("%1 B").arg(size) : QString();
}

// The size may come as a number or as a string of digits. Anything else, such as "1 MB" or null,
// counts as 0.
qint64 parseSize(const QJsonValue &value)
{
	return value.isDouble() || value.isString() ? value.toVariant().toLongLong() : 0;
}

AssetItem parseAsset(const QJsonObject &item)
{
	// The JSON getters for text, integers and flags don't convert: a value of another type gives
	// an empty string, 0 or false, and the asset is still listed.
	AssetItem asset = {
		.id = item["id"].toInt(),
		.name = item["name"].toString(),
		.key = item["key"].toString(),
		.url = item["url"].toString(),
		.type = item["type"].toString(),
		.sizeFormatted = item["sizeFormatted"].toString(),
		.size = parseSize(item["size"]),
		.downloadCount = item["downloadCount"].toInt(),
		.isFeatured = item["isFeatured"].toBool(),
		.thumbnailUrl = item["thumbnailUrl"].toString(),
		.previewUrl = item["previewUrl"].toString(),
		.pluginId = item["pluginId"].toString(),
	};
	// The server's own wording goes first; the size in bytes is formatted only when there is none.
	if (asset.sizeFormatted.isEmpty())
		asset.sizeFormatted = formatSize(asset.size);
	return asset;
}

// Tuples compare from left to right: a featured asset with 3 downloads outranks a plain one with
// 900, and the id settles ties.
auto rankOf(const AssetItem &asset)
{
	return std::tuple(asset.isFeatured, asset.downloadCount, asset.id);
}

// A value that is missing or not an object reads as enabled and without a password.
CategoryAccess parseAccess(const QJsonValue &feature)
{
	return {.enabled = feature["enabled"].toBool(true), .requiresPassword = feature["requirePassword"].toBool()};
}

// A domain that is not set would otherwise be found in every URL.
bool isOnDomain(const QString &url, const QString &domain)
{
	return !domain.isEmpty() && url.contains(domain);
}

} // namespace

QString pageUrl(const ServiceSettings &services, const PageRequest &request)
{
	// This form of arg() fills all the places in one pass, so a "%2" inside an encoded value is
	// not taken for a place marker.
	QString query = QString("?page=%1&pageSize=%2&category=%3")
				.arg(QString::number(request.page), QString::number(request.pageSize),
				     queryValue(request.category));
	if (!request.search.isEmpty())
		query += QString("&search=%1").arg(queryValue(request.search));
	return assetListUrl(services, query);
}

QString downloadCounterUrl(const ServiceSettings &services, const QString &key)
{
	return assetListUrl(services, "?action=download&key=" + queryValue(key));
}

QString featureSettingsUrl(const ServiceSettings &services)
{
	return featureServiceUrl(services, "?action=getFeatureSettings");
}

QString featurePasswordUrl(const ServiceSettings &services, const QString &feature, const QString &password)
{
	return featureServiceUrl(services, QString("?action=validateFeaturePassword&feature=%1&password=%2")
						   .arg(queryValue(feature), queryValue(password)));
}

std::optional<AssetPage> parseAssetPage(const QByteArray &body, int pageSize)
{
	const QJsonObject reply = parseJsonObject(body).object;
	if (!reply["success"].toBool())
		return std::nullopt;

	// The items shown are counted among the pages.
	const int shown = std::max(1, reply["page"].toInt(1));
	// Page 4 of a stated 2 becomes 4 of 4, and page 0 becomes page 1. A negative item count
	// becomes 0.
	AssetPage page = {
		.page = shown,
		.totalPages = std::max(shown, reply["totalPages"].toInt(1)),
		.totalItems = std::max(0, reply["totalItems"].toInt()),
		.items = {},
	};
	const QJsonArray items = reply["items"].toArray();
	for (auto item = items.begin(); item != items.end() && page.items.size() < pageSize; ++item) {
		if (item->isObject())
			page.items.append(parseAsset(item->toObject()));
	}
	// Sorting comes after the cut to pageSize, so it orders the items of this page and can't bring
	// in one that was left out.
	std::sort(page.items.begin(), page.items.end(),
		  [](const AssetItem &left, const AssetItem &right) { return rankOf(left) > rankOf(right); });
	return page;
}

PageReply fetchAssetPage(const QString &url, int pageSize)
{
	PageReply reply = {httpGet(url, {}), std::nullopt};
	if (reply.http.ok)
		reply.page = parseAssetPage(reply.http.body, pageSize);
	// This has to follow the parsing, which reads the body.
	reply.http.body.clear();
	return reply;
}

std::optional<FeatureSettings> parseFeatureSettings(const QByteArray &body)
{
	const QJsonObject reply = parseJsonObject(body).object;
	if (!reply["success"].toBool())
		return std::nullopt;
	// The keys must equal the category values of the buttons, by which the settings are looked up.
	// Only these two categories can be disabled or locked.
	return FeatureSettings{{"config", parseAccess(reply["featureConfig"])},
			       {"filter", parseAccess(reply["featureFilter"])}};
}

PasswordVerdict parsePasswordVerdict(const QByteArray &body)
{
	const QJsonObject reply = parseJsonObject(body).object;
	// The fallback text stands in when the message is missing or not a string. A reply that isn't
	// a JSON object counts as a refusal.
	return {.accepted = reply["success"].toBool(), .message = serverText(reply["message"].toString("密码错误"))};
}

QByteArray previewReferer(const ServiceSettings &services, const QString &url)
{
	return isOnDomain(url, services.assetDomain) ? services.referer : QByteArray();
}

QByteArray downloadReferer(const ServiceSettings &services, const QString &url)
{
	// Downloads carry the Referer on either domain, previews only on the asset domain.
	return isOnDomain(url, services.objectStorageDomain) ? services.referer : previewReferer(services, url);
}

QString failureText(const HttpResult &result)
{
	// A failure without an error text is named by its status, such as "HTTP 404". For a success
	// the error is returned as it is.
	return result.ok || !result.error.isEmpty() ? result.error : QString("HTTP %1").arg(result.statusCode);
}

} // namespace quelvar
