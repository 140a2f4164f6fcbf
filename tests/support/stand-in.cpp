/*
 * Runs a Python process that plays the web services, and controls it over HTTP. The constructor
 * reads the address from the first line of output and copies services.ini from the process's
 * folder into the module's configuration, where the destructor removes it. Files are served from
 * that folder, while changed answers and recorded requests go through the _control paths.
 */
#include "support/stand-in.hpp"

#include "common/http.hpp"
#include "common/module-folders.hpp"
#include "support/places.hpp"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QUrl>

namespace quelvar::test {
namespace {

QString settingsFile()
{
	return moduleFolders().config + "/services.ini";
}

} // namespace

StandIn::StandIn()
{
	process.setWorkingDirectory(sourcePath("tools"));
	process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
	process.start(PYTHON_PROGRAM, {"-m", "stand_in", folder.path()});
	// Ends with a whole line, or when the process exits or stays silent too long. Without output
	// the address is empty, and the constructor throws.
	while (!process.canReadLine() && process.waitForReadyRead()) {
	}
	address = process.readLine().trimmed();
	if (address.isEmpty())
		throw std::runtime_error("The stand-in did not start");
	putFile(settingsFile(), contentsOf(folder / "services.ini"));
}

StandIn::~StandIn()
{
	QFile::remove(settingsFile());
	process.kill();
	process.waitForFinished();
}

QString StandIn::serve(const QString &path, const QByteArray &contents) const
{
	putFile(fileFor(path), contents);
	// Slashes stay as they are, so that the path keeps its parts.
	return url(QUrl::toPercentEncoding(path, "/"));
}

void StandIn::override(const QString &targetContains, QJsonObject changes) const
{
	changes["target_contains"] = targetContains;
	EXPECT_TRUE(httpPostJson(url("/_control/override"), QJsonDocument(changes).toJson()).ok);
}

QList<QJsonObject> StandIn::requests(const QString &targetContains) const
{
	QList<QJsonObject> matching;
	const QJsonArray all = QJsonDocument::fromJson(httpGet(url("/_control/requests"), {}).body).array();
	for (const QJsonValue request : all) {
		if (request["target"].toString().contains(targetContains))
			matching.append(request.toObject());
	}
	return matching;
}

} // namespace quelvar::test
