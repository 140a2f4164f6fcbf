#pragma once

#include <QString>

namespace quelvar {

// What keeps OBS's LUT filter from using the file, or empty text when nothing does. The filter sets aside room for
// the whole table that a .cube file's header names before it reads any data, so a size beyond those of real LUTs
// ends OBS or holds up its frames. Blocks; any thread.
QString lutFileProblem(const QString &path);

} // namespace quelvar
