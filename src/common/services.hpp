#pragma once

#include <QByteArray>
#include <QString>

namespace quelvar {

// Where the web services are; data/services.ini describes each value. Nothing has a built-in value.
struct ServiceSettings {
	QString assetServer;
	QString configServer;
	QString cloudServer;
	QString packageStore;
	QString packageSigner; // Who must have signed the driver's installer.
	QString assetDomain;
	QString objectStorageDomain;
	QByteArray referer;
	QByteArray cloudSigningKey; // A secret: never log or show it.
};

// Reads services.ini from the module's configuration folder, else from its data folder.
ServiceSettings readServiceSettings();

// Empty when the server is not set. The HTTP helpers fail on an empty URL without sending anything.
QString serviceUrl(const QString &server, const QString &pathAndQuery);

// Outside text as one value of a URL's query.
QString queryValue(const QString &text);

// Whether code may be fetched from there, or a secret sent there: over https, or this machine.
bool isSafeSourceOfCode(const QString &url);

} // namespace quelvar
