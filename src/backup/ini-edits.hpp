#pragma once

#include <QString>

// Edits that leave every other line of an INI file as it is. Lines end with "\n".
namespace quelvar {

// A profile's basic.ini with that name in its [General] section.
QString withProfileName(const QString &basicIni, const QString &name);

// A global.ini whose [Locations] point at that configuration directory. The same text when they already do.
QString withLocations(const QString &globalIni, const QString &configDir);

} // namespace quelvar
