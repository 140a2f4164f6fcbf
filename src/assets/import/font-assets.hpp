#pragma once

#include "assets/import/outcome.hpp"

namespace quelvar {

// Where the font file of this name is installed, or empty text. Of a path only the name counts.
QString installedFontFile(const QString &file);

inline bool isFontInstalled(const QString &file)
{
	return !installedFontFile(file).isEmpty();
}

// The rest is for the GUI thread.

// Empty when Qt cannot load the file.
QString qtFamilyOf(const QString &fontFile);

// The name under which the system knows the font in the file.
QString fontFamilyForFile(const QString &fontFile, const QString &fallback);

// Adds the text, in white and in that font, to the current scene. Without a text it shows the family's name.
Outcome addFontTextToScene(const QString &family, const QString &text);

} // namespace quelvar
