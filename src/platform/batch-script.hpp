#pragma once

#include "platform/script.hpp"

namespace quelvar::platform {

// A path as one argument inside a batch file.
std::string quoteForBatch(const std::filesystem::path &path);

// The line that an Echo prints.
std::string echoedText(const script::Echo &echo);

// The steps as a batch file for cmd.exe: UTF-8, with CR LF after every line.
std::string batchScript(const Script &steps, const std::filesystem::path &ownPath);

} // namespace quelvar::platform
