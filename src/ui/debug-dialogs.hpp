#pragma once

#include "backup/debug-configs.hpp"

#include <optional>

class QWidget;

// Both are modal, and give nothing when the user cancels or the parent dies.
namespace quelvar {

QString debugPasswordDialog(QWidget *parent);
std::optional<DebugConfigEntry> debugConfigChooser(QWidget *parent, const QList<DebugConfigEntry> &entries);

} // namespace quelvar
