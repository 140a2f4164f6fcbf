#pragma once

#include <obs.hpp>

#include <QString>

#include <vector>

namespace quelvar {

// The scene that the user is working on, held for the length of one operation: in studio mode the one being
// prepared, never the one on air. Do not keep it across a nested event loop: the scene collection may change, or
// OBS may close, meanwhile.
class CurrentScene {
public:
	CurrentScene();

	explicit operator bool() const { return get() != nullptr; }

	// Null when the front end names no current scene.
	obs_source_t *source() const { return sceneSource; }
	// Null also when that source is not a scene.
	obs_scene_t *get() const { return sceneSource ? obs_scene_from_source(sceneSource) : nullptr; }

private:
	OBSSourceAutoRelease sceneSource;
};

// The scene's own items, without those inside groups. They are collected first, so that the work on them is done
// outside the lock that libobs holds while it enumerates.
std::vector<OBSSceneItem> itemsOf(obs_scene_t *scene);

// obs_source_create never refuses: for an unknown type it gives a dead placeholder, and for a name in use
// a twin that is lost at the next start. These give null instead, also for a type of another kind.
OBSSourceAutoRelease createSource(const char *type, const QString &name, obs_data_t *settings);
// Goes on to the names "name_1" to "name_99" while the name is in use.
OBSSourceAutoRelease createUniqueSource(const char *type, const QString &name, obs_data_t *settings);
// A filter's name need only differ from the others on its own source; that is the caller's concern.
OBSSourceAutoRelease createFilter(const char *type, const QString &name, obs_data_t *settings);
OBSSourceAutoRelease createPrivateSource(const char *type, const QString &name, obs_data_t *settings);

bool isSourceNameInUse(const QString &name);

// The name, else the first of "name_1" to "name_99" that no source, scene or group has; else empty text.
QString freeSourceName(const QString &name);

} // namespace quelvar
