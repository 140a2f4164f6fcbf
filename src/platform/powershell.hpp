#pragma once

#include <filesystem>
#include <string>

namespace quelvar::platform {

// The text as a single-quoted string, in which PowerShell interprets nothing.
std::string quoteForPowerShell(std::string text);

// Each command is one line without double quotes. It exits with 1 and prints the reason when it fails.
std::string extractArchiveCommand(const std::filesystem::path &zip, const std::filesystem::path &folder);
std::string createArchiveCommand(const std::filesystem::path &folder, const std::filesystem::path &zip);

} // namespace quelvar::platform
