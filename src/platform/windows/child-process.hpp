#pragma once

#include "platform/archive.hpp"

#include <filesystem>
#include <string>

namespace quelvar::platform {

// A program below the system folder. By its bare name, the current folder would be searched first.
std::filesystem::path systemProgram(const std::filesystem::path &relativePath);

// Runs a console program without a window and collects all that it prints. It is killed at the deadline.
ArchiveResult runHidden(const std::filesystem::path &program, const std::wstring &arguments, const Deadline &deadline);

} // namespace quelvar::platform
