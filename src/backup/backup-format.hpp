#pragma once

#include <QJsonObject>
#include <QString>

// The entries of a backup folder.
namespace quelvar::backupEntry {

inline constexpr const char *metadata = "metadata.json"; // Its presence makes a folder a backup.
inline constexpr const char *index = "素材索引.json";
inline constexpr const char *globalIni = "global.ini";
inline constexpr const char *profiles = "配置";
inline constexpr const char *scenes = "场景";
inline constexpr const char *media = "素材/媒体";
inline constexpr const char *fonts = "素材/字体";

// What a restore falls back to. A backup run writes the first two as well.
inline constexpr const char *legacyProfiles = "profiles";
inline constexpr const char *legacyScenes = "scenes";
inline constexpr const char *legacyMedia = "assets/media";
inline constexpr const char *legacyFonts = "assets/fonts";

} // namespace quelvar::backupEntry

namespace quelvar {

struct BackupMetadata {
	QString date; // Local time at the start of the run, in ISO form.
	QString name;
	QString profileName;
	QString sceneName;
	QString notes;
	int mediaFileCount = 0; // Both count what was found, not what was copied.
	int fontFileCount = 0;

	QJsonObject toJson() const;
};

// Whatever is missing or unreadable is empty, or 0.
BackupMetadata readBackupMetadata(const QString &metadataFile);

} // namespace quelvar
