#pragma once

#include "assets/library-settings.hpp"

#include <obs.h>

namespace quelvar {

// Each adds a new source to the current scene, under the name or the next free one. The item belongs to the
// scene, so do not keep it. On a failure they log why, and give null.
obs_sceneitem_t *addVideoToScene(const QString &name, const QString &file, const MediaDefaults &defaults);
obs_sceneitem_t *addImageToScene(const QString &name, const QString &file);

} // namespace quelvar
