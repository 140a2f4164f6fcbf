#pragma once

#include "lyrics/rules.hpp"

namespace quelvar {

// Whether one of the current scene's own items, not counting those inside groups, has the name, or the
// numbered form that a source gets when the name is in use elsewhere.
bool isSourceNameInCurrentScene(const QString &name);

// Adds a capture of the rule's window to the current scene and returns the name that it got. After a failure,
// which is logged, that is empty.
QString addLyricCapture(const LyricRule &rule, const QString &name);

} // namespace quelvar
