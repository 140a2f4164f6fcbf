#pragma once

#include "common/http.hpp"
#include "platform/processes.hpp"

#include <QString>

#include <chrono>

// The steps from the package store to the virtual cable's installer. Each blocks, and is for a worker.
namespace quelvar {

struct DriverPaths {
	explicit DriverPaths(const QString &downloadRoot);

	QString toolsFolder;
	QString packageFile;
	QString unpackFolder;
	QString installer; // Where a package usually has it.
};

// How a step ended. A failure is worded for a message box.
struct DriverOutcome {
	QString failureTitle = {};
	QString failureText = {};
	QString installer = {}; // Set once it is found and may be started.
	// Keeps it as it was checked. Drop it once the installer has started.
	std::shared_ptr<const platform::ProgramHold> hold = {};

	bool ok() const { return failureTitle.isEmpty(); }
};

// The system that the driver is installed in.
struct InstallerHost {
	std::function<std::shared_ptr<const platform::ProgramHold>(const std::filesystem::path &)> holdProgram =
		platform::holdProgram;
	std::function<platform::Signature(const std::filesystem::path &)> verifySignature = platform::verifySignature;
	std::function<bool(const std::filesystem::path &)> startElevated = platform::startElevated;
	std::chrono::milliseconds pollInterval = std::chrono::seconds(3);
};

DriverOutcome downloadDriverPackage(const DriverPaths &paths, const HttpProgressCallback &progress);

// Unpacks the package into a folder made for it, refuses it when it holds a library, then finds and checks its
// installer.
DriverOutcome unpackDriverPackage(const DriverPaths &paths, const InstallerHost &host);

// The installer is downloaded code that will run as an administrator: only a valid signature by the signer
// that the service settings name passes, with no library beside it. It is held from before the check.
DriverOutcome checkInstaller(const QString &installer, const InstallerHost &host);

// Looks beside the checked installer once more, while it is still held, and starts it as an administrator.
// Blocks while the user is asked.
DriverOutcome startInstaller(const DriverOutcome &checked, const InstallerHost &host);

} // namespace quelvar
