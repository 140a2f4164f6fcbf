#pragma once

#include <filesystem>

namespace quelvar::platform {

enum class FolderRemoval { removed, inUse, failed };

// Removes the folder and everything in it, hidden and read-only files too, and the file named last only once nothing
// else is left. Links go, but not what they point to, the folder itself included. Nothing goes while a file in it is
// open on Windows: the folder is renamed first, which Windows may refuse then, and each file is looked at. After a
// failure the folder has its name back, with the last file and whatever else could not go.
FolderRemoval removeFolderUnlessInUse(const std::filesystem::path &folder, const std::filesystem::path &last);

// Removes one file, link or empty folder, read-only or not. True when it is gone or was never there.
bool removeEntry(const std::filesystem::path &path);

// Whether someone holds the file open, even with leave to delete it, which Windows tells only by refusing to open it
// for one alone. Always false on Linux, where an open file may go.
bool isOpenElsewhere(const std::filesystem::path &file);

} // namespace quelvar::platform
