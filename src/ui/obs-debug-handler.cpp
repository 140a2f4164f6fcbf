/*
 * Restores a configuration package before returning and tells the user the outcome in a message
 * box. The parent is held as a QPointer and tested after the work, because it may die in a
 * callback; then no box appears, but the result is still returned.
 */
#include "ui/obs-debug-handler.hpp"

#include "backup/local-backups.hpp"
#include "common/prompts.hpp"
#include "common/restart.hpp"
#include "common/safe-name.hpp"
#include "common/workers.hpp"

namespace quelvar {

bool OBSDebugHandler::downloadAndRestore(const QString &downloadUrl, const QString &fileName, const QString &workDir,
					 const OperationProgressCallback &progress, const StatusCallback &status,
					 const QString &chosenName) const
{
	PackageResult package;
	try {
		const StopCondition stop([this] { return parent.isNull(); });
		package = restoreConfigPackage(downloadUrl, fileName, workDir, progress, status);
	} catch (...) {
		// An exception from the restore ends here and becomes an error text, so the caller has
		// just a bool to deal with.
		oneClickDebugLog.error("downloadAndRestore 异常");
		package.restored.error = "一键调试过程中发生未知错误";
	}

	if (parent && package.restored.success)
		offerRestart(package, chosenName);
	else if (parent)
		showCritical(parent, "错误", package.restored.error);
	return package.restored.success;
}

// Names the configuration that was chosen, not the folder it was unpacked into, which may have gained a suffix.
void OBSDebugHandler::offerRestart(const PackageResult &package, const QString &chosenName) const
{
	// An empty name, as the cloud restore passes, leaves this line out of the box.
	const QString chosen =
		chosenName.isEmpty() ? QString() : QString("✓ 配置名称: %1\n").arg(serverText(chosenName));
	const QString text = "配置恢复成功！\n\n" + chosen + restoreSummaryAndOffer(package.restored);
	if (askYesNo(parent, "恢复成功", text, DefaultAnswer::Yes))
		restartObs(parent, QCoreApplication::applicationFilePath(), ScriptPath::Short);
}

} // namespace quelvar
