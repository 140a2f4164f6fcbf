/*
 * Turns relative paths into paths below the source folder or the build folder.
 */
#pragma once

#include <QString>

namespace quelvar::test {

QString sourcePath(const QString &relative);
QString buildPath(const QString &relative);

} // namespace quelvar::test
