#pragma once

#include <filesystem>

namespace quelvar::platform {

enum class FolderRemoval { removed, inUse, failed };

// Removes the folder and everything in it, hidden files too, and the file named last at the very end. The folder is
// renamed first, which Windows refuses while a file in it is open. After a failure it has its name back, and the
// last file is still there.
FolderRemoval removeFolderUnlessInUse(const std::filesystem::path &folder, const std::filesystem::path &last);

} // namespace quelvar::platform
