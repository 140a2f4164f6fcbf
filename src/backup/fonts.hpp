#pragma once

#include <QStringList>

namespace quelvar {

// Goes by the file's suffix.
bool isFontFile(const QString &path);

QStringList installedFontFolders();

// The first font file whose family name is the face, whatever the letter case. Empty when there is none.
QString findFontFile(const QString &face, const QStringList &folders = installedFontFolders());

} // namespace quelvar
