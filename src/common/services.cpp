#include "common/services.hpp"

#include "common/module-folders.hpp"

#include <util/util.hpp>

#include <QFileInfo>
#include <QRegularExpression>
#include <QUrl>

namespace quelvar {
namespace {

QString findSettingsFile()
{
	for (const QString &folder : {moduleFolders().config, moduleFolders().data}) {
		QString file = folder + "/services.ini";
		if (!folder.isEmpty() && QFileInfo::exists(file))
			return file;
	}
	return {};
}

} // namespace

ServiceSettings readServiceSettings()
{
	const QString file = findSettingsFile();
	ConfigFile config;
	if (file.isEmpty() || config.Open(qUtf8Printable(file), CONFIG_OPEN_EXISTING) != CONFIG_SUCCESS)
		return {};

	const auto value = [&config](const char *key) {
		return QByteArray(config_get_string(config, "Services", key)).trimmed();
	};
	return {
		.assetServer = value("AssetServer"),
		.configServer = value("ConfigServer"),
		.cloudServer = value("CloudServer"),
		.packageStore = value("PackageStore"),
		.packageSigner = value("PackageSigner"),
		.assetDomain = value("AssetDomain"),
		.objectStorageDomain = value("ObjectStorageDomain"),
		.referer = value("Referer"),
		.cloudSigningKey = value("CloudSigningKey"),
	};
}

QString serviceUrl(const QString &server, const QString &pathAndQuery)
{
	if (server.isEmpty())
		return {};
	return (server.endsWith('/') ? server.chopped(1) : server) + pathAndQuery;
}

QString queryValue(const QString &text)
{
	return QString::fromLatin1(QUrl::toPercentEncoding(text));
}

bool isSafeSourceOfCode(const QString &url)
{
	// Matched as text: URL parsers disagree about where the host of an odd URL ends.
	const QRegularExpression safe(R"(^(https://|http://(localhost|127(\.\d{1,3}){3}|\[::1\])(:\d+)?(/|\z)))",
				      QRegularExpression::CaseInsensitiveOption);
	return safe.match(url).hasMatch();
}

} // namespace quelvar
