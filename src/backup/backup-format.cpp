#include "backup/backup-format.hpp"

#include "common/files.hpp"

#include <QJsonDocument>

namespace quelvar {

QJsonObject BackupMetadata::toJson() const
{
	return {
		{"Date", date},
		{"Name", name},
		{"ProfileName", profileName},
		{"SceneName", sceneName},
		{"Notes", notes},
		{"MediaFileCount", mediaFileCount},
		{"FontFileCount", fontFileCount},
	};
}

BackupMetadata readBackupMetadata(const QString &metadataFile)
{
	const QJsonObject json = QJsonDocument::fromJson(readFile(metadataFile).value_or(QByteArray())).object();
	return {
		.date = json["Date"].toString(),
		.name = json["Name"].toString(),
		.profileName = json["ProfileName"].toString(),
		.sceneName = json["SceneName"].toString(),
		.notes = json["Notes"].toString(),
		.mediaFileCount = json["MediaFileCount"].toInt(),
		.fontFileCount = json["FontFileCount"].toInt(),
	};
}

} // namespace quelvar
