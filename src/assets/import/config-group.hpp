#pragma once

#include <obs.h>

#include <QHash>
#include <QJsonObject>

namespace quelvar {

// A config pack's "sources", by name.
using SourceDefinitions = QHash<QString, QJsonObject>;

// Builds one of a config pack's groups, without the items and filters that cannot be made. Returns the group's
// item, which the scene owns, or null.
obs_sceneitem_t *createConfigGroup(obs_scene_t *scene, const QJsonObject &group, const SourceDefinitions &definitions,
				   const QString &resourcesFolder);

} // namespace quelvar
