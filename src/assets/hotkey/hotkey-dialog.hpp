#pragma once

#include <obs.h>

class QWidget;

namespace quelvar {

// Offers to bind one key that shows and hides the item, which has just been added to its scene. The item and
// the parent may both be gone when this returns.
void showItemHotkeyDialog(QWidget *parent, obs_sceneitem_t *item);

} // namespace quelvar
