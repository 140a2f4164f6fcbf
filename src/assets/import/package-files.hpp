#pragma once

#include <QString>

#include <chrono>

// The file work that config packs and plug-in packages share.
namespace quelvar {

inline constexpr std::chrono::seconds unpackTimeLimit(60);

// The ZIP's path with this ending in place of its suffix.
QString folderBeside(const QString &zip, const QString &ending);

// Copies all but what is hidden, each file whole or not at all, and stops at the first failure. A file that is
// already the same is not touched: OBS may have it open.
[[nodiscard]] bool mergeFolder(const QString &from, const QString &into);

// Renames the folder. Where that cannot be done, as to another drive or onto a folder in use, it is merged.
[[nodiscard]] bool moveFolder(const QString &from, const QString &to);

} // namespace quelvar
