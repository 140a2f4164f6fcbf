#pragma once

#include "platform/processes.hpp"

#include <functional>

namespace quelvar {

// The system that the companion is looked for in.
struct CompanionHost {
	std::function<bool(const std::string &)> isProcessRunning = platform::isProcessRunning;
	std::function<std::vector<platform::InstalledProgram>()> installedPrograms = platform::installedPrograms;
};

// Starts the live-streaming companion program unless it is running. Every outcome is only logged.
void launchCompanion(const CompanionHost &host = {});

} // namespace quelvar
