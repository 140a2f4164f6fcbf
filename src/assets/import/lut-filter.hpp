#pragma once

#include <QString>

class QWidget;

namespace quelvar {

// Asks which capture source of the current scene gets the LUT, adds the filter, and opens a dialog for its
// strength. Failures are told in a box. The parent may be gone when this returns.
bool applyLutFilter(QWidget *parent, const QString &lutPath, const QString &name);

} // namespace quelvar
