#pragma once

#include "common/files.hpp"

#include <QJsonDocument>
#include <QJsonObject>

namespace quelvar {

struct ParsedObject {
	QJsonObject object; // Empty after an error.
	QString error;

	explicit operator bool() const { return error.isEmpty(); }
};

inline ParsedObject parseJsonObject(const QByteArray &json)
{
	QJsonParseError problem;
	const QJsonDocument document = QJsonDocument::fromJson(json, &problem);
	if (document.isObject())
		return {document.object(), {}};
	// For an array the parser would say "no error occurred".
	return {{}, document.isArray() ? QString("not an object") : problem.errorString()};
}

// A file that cannot be read counts as an empty one, which does not parse.
inline ParsedObject readJsonObject(const QString &path)
{
	return parseJsonObject(readFile(path).value_or(QByteArray()));
}

} // namespace quelvar
