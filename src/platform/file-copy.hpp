#pragma once

#include <filesystem>
#include <functional>

namespace quelvar::platform {

// Has the system copy a file, in place of any file at the target. The copy of a read-only file is writable. Blocks,
// and asks between steps, on the calling thread, whether to stop. After false, half a copy may be left.
[[nodiscard]] bool copyFileUnlessStopped(const std::filesystem::path &from, const std::filesystem::path &to,
					 std::function<bool()> shouldStop);

} // namespace quelvar::platform
