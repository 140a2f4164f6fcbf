#pragma once

#include "support/test-files.hpp"

#include <QJsonObject>
#include <QProcess>

namespace quelvar::test {

// The stand-in web services, for this test alone. While they run, the module's service settings point at them.
class StandIn {
public:
	StandIn();
	~StandIn();

	QString url(const QString &pathAndQuery = {}) const { return address + pathAndQuery; }

	// Where the file that is served under this path lies.
	QString fileFor(const QString &path) const { return folder / ("files" + path); }
	// Serves the contents under the path, and returns their URL.
	QString serve(const QString &path, const QByteArray &contents) const;

	// Changes the answer to every request whose target contains the text. The keys are the fields of Response
	// in tools/stand_in/messages.py: {{"status", 404}}, {{"body", "{}"}}, {{"cut_off_at", 10}} and so on.
	void override(const QString &targetContains, QJsonObject changes) const;

	// What has arrived so far, in order: method, target, path, query, headers (by lower-case name) and body.
	QList<QJsonObject> requests(const QString &targetContains = {}) const;

private:
	TestFolder folder;
	QProcess process;
	QString address;
};

} // namespace quelvar::test
