#pragma once

#include <QStringList>

namespace quelvar {

// The family name in a TrueType or OpenType file, or of the first font in a collection: the simplified Chinese one,
// else the traditional Chinese, the US English or the Macintosh one. Empty when there is none or the file is damaged.
QString readFontFamilyName(const QString &fontFile);

// All the family names of every font in the file: the Windows ones in every language, and the Macintosh ones in
// Mac Roman.
QStringList readFontFamilyNames(const QString &fontFile);

} // namespace quelvar
