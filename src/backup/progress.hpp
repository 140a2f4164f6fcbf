#pragma once

#include "common/log.hpp"

#include <QString>

#include <functional>

namespace quelvar {

// Called on the thread that runs the operation. It may be empty.
using OperationProgressCallback = std::function<void(int percent, const QString &text)>;

inline void reportProgress(const OperationProgressCallback &callback, int percent, const QString &text)
{
	backupLog.info("[%d%%] %s", percent, qUtf8Printable(text));
	if (callback)
		callback(percent, text);
}

} // namespace quelvar
