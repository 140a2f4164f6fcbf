#pragma once

#include "platform/archive.hpp"

#include <QString>

namespace quelvar {

using platform::ArchiveResult;

// Both block, and give up at the time limit or when the calling worker is asked to stop.

// Creates the folder and overwrites what is in it. Nothing is ever written outside it.
ArchiveResult unpackZip(const QString &zip, const QString &folder, std::chrono::milliseconds limit);

// Packs the folder's contents at the root of the ZIP. A failure leaves no ZIP behind.
ArchiveResult packZip(const QString &folder, const QString &zip, std::chrono::milliseconds limit);

} // namespace quelvar
