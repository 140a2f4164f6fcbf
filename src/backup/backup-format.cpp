/*
 * Converts a backup's metadata to JSON and back. The two functions share their key names only by
 * spelling, so a key changed in one must change in the other.
 */
#include "backup/backup-format.hpp"

#include "common/json.hpp"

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
	// A value of the wrong type also becomes the default: a count stored as the text "3" reads as
	// 0.
	const QJsonObject json = readJsonObject(metadataFile).object;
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
