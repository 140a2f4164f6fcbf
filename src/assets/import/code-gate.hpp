#pragma once

#include "assets/catalogue/asset-item.hpp"
#include "common/services.hpp"

namespace quelvar {

// Why the asset may not be taken from where the catalogue says, worded for the status line; empty when it may.
// Only code is held to this: a plug-in, and a config pack, whose filters may load a library that it brings.
// There is no digest to check code by, so whoever could change the catalogue on its way could choose it.
QString codeRefusal(const AssetItem &asset, const ServiceSettings &services);

} // namespace quelvar
