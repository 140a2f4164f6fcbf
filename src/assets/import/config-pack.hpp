#pragma once

#include "assets/import/outcome.hpp"

namespace quelvar {

// Unpacks the pack beside its ZIP, where its media then stay, and builds its groups in the current scene.
// It has succeeded when there is at least one of them.
Outcome addConfigPackToScene(const QString &zip);

} // namespace quelvar
