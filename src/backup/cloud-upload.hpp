#pragma once

#include "backup/cloud-client.hpp"
#include "backup/progress.hpp"

#include <chrono>

namespace quelvar {

struct UploadResult {
	bool ok = false;
	QString text; // For the user, whatever the outcome.
	bool refused = false;
};

// Two minutes, and more for a large folder: a slow disk and processor pack 4 MiB in a second.
constexpr qint64 bytesPackedInASecond = 4 << 20;
std::chrono::seconds packingTimeLimit(const QString &folder);

// Packs a backup folder, uploads it and has the service record it. Blocks, and leaves nothing behind.
UploadResult uploadWorker(const CloudClient &client, const QString &folder, const OperationProgressCallback &progress);

} // namespace quelvar
