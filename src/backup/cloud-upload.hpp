#pragma once

#include "backup/cloud-client.hpp"
#include "backup/progress.hpp"

namespace quelvar {

struct UploadResult {
	bool ok = false;
	QString text; // For the user, whatever the outcome.
	bool refused = false;
};

// Packs a backup folder, uploads it and has the service record it. Blocks, and leaves nothing behind.
UploadResult uploadWorker(const CloudClient &client, const QString &folder, const OperationProgressCallback &progress);

} // namespace quelvar
