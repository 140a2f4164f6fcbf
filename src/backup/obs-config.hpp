#pragma once

#include <QStringList>

// Where OBS keeps its profiles and scene collections.
namespace quelvar {

QString getOBSConfigDir();

QString profilesFolder(const QString &configDir);
QString sceneCollectionsFolder(const QString &configDir);
QString sceneCollectionFile(const QString &configDir, const QString &sceneCollection);

// The names of the profiles, or of the scene collections, that a folder holds. Sorted.
QStringList profilesIn(const QString &folder);
QStringList sceneCollectionsIn(const QString &folder);

} // namespace quelvar
