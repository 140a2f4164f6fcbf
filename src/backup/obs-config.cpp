#include "backup/obs-config.hpp"

#include <util/platform.h>

#include <QDir>
#include <QStandardPaths>

namespace quelvar {

QString getOBSConfigDir()
{
	char path[512] = {};
	if (os_get_config_path(path, sizeof(path), "obs-studio") > 0 && QFileInfo(path).isDir())
		return path;
	return QFileInfo(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)).path() + "/obs-studio";
}

QString profilesFolder(const QString &configDir)
{
	return QDir(configDir).filePath("basic/profiles");
}

QString sceneCollectionsFolder(const QString &configDir)
{
	return QDir(configDir).filePath("basic/scenes");
}

QString sceneCollectionFile(const QString &configDir, const QString &sceneCollection)
{
	return sceneCollectionsFolder(configDir) + '/' + sceneCollection + ".json";
}

QStringList profilesIn(const QString &folder)
{
	return QDir(folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
}

QStringList sceneCollectionsIn(const QString &folder)
{
	QStringList names;
	for (const QFileInfo &file : QDir(folder).entryInfoList({"*.json"}, QDir::Files, QDir::Name))
		names.append(file.completeBaseName());
	return names;
}

} // namespace quelvar
