#pragma once

#include <obs.h>

#include <QHash>
#include <QJsonObject>
#include <QStringList>

namespace quelvar {

// A config pack's "sources", by name.
using SourceDefinitions = QHash<QString, QJsonObject>;

// Builds one of a config pack's groups, without the items and filters that cannot be made, each of which is named
// in the list for the user. Returns the group's item, which the scene owns, or null.
obs_sceneitem_t *createConfigGroup(obs_scene_t *scene, const QJsonObject &group, const SourceDefinitions &definitions,
				   const QString &resourcesFolder, QStringList &notMade);

} // namespace quelvar
