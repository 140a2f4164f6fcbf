#pragma once

#include <filesystem>

namespace quelvar::platform {

// A symbolic link, and on Windows also a junction or any other reparse point: an entry whose contents lie, or may
// lie, elsewhere. The entry itself is looked at, not what it points to.
bool isLink(const std::filesystem::path &path);

} // namespace quelvar::platform
