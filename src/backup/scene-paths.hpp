#pragma once

#include "backup/folders.hpp"

#include <QHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>

#include <optional>

// The media paths in a scene collection: a source's "local_file", "file" and "files", and a filter's "image_path".
namespace quelvar {

// An object, or nothing after the reason has been logged.
std::optional<QJsonValue> parseSceneCollection(const QByteArray &json);

// Both rewrite the paths at any depth, and return how many they changed.
int rewriteScenePathsForBackup(QJsonValue &value, const QHash<QString, QString> &newPaths);
struct RestoredBackup {
	// Reads the backup's index, once for the whole restore.
	explicit RestoredBackup(const QString &folder);

	BackupTree tree;                  // A path leads only to what it holds, and never through a link.
	std::optional<QJsonObject> index; // Where the backup run put each file that it found.
};
int rewriteScenePathsForRestore(QJsonValue &value, const RestoredBackup &backup);

// Where a path that was stored in a backup, on any system, points now that the backup lies in its folder.
QString resolveRestoredPath(const QString &path, const RestoredBackup &backup);

} // namespace quelvar
