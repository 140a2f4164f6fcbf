#pragma once

#include "streamtext/item.hpp"

#include <obs.h>

// What the panel does to OBS's scenes. Only a scene's own items are touched, never those inside a group.
namespace quelvar {

enum class TextAddition { Added, NotCreated, Failed };

// Adds a source to the current scene, under the name or else the first free one of "name 1" to "name 99".
TextAddition addStreamingTextSource(const QString &name, const StreamingTextConfig &item);

// Gives every streaming text in the scene the item's text and look, and returns their number.
int updateStreamingTextSources(obs_scene_t *scene, const StreamingTextConfig &item);

// Takes the browser sources that show the file out of every scene, and returns their number.
int removeStreamingTextReferences(const QString &path);

} // namespace quelvar
