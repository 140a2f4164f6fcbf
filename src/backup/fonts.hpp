#pragma once

#include <QStringList>

namespace quelvar {

// Goes by the file's suffix.
bool isFontFile(const QString &path);

QStringList installedFontFolders();

// The first font file that has the face among its family names, whatever the letter case. Empty when there is none.
QString findFontFile(const QString &face, const QStringList &folders = installedFontFolders());

} // namespace quelvar
