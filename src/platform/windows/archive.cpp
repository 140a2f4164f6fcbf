#include "platform/archive.hpp"

#include "platform/powershell.hpp"
#include "platform/windows/child-process.hpp"
#include "platform/windows/wide.hpp"

namespace quelvar::platform {
namespace {

ArchiveResult runPowerShell(const std::string &command, const Deadline &deadline)
{
	// No Windows path holds a double quote, and one would end the argument early.
	if (command.find('"') != std::string::npos)
		return {.exitCode = -1, .output = "路径无效"};

	return runHidden(systemProgram(L"WindowsPowerShell\\v1.0\\powershell.exe"),
			 L"-NoProfile -NonInteractive -ExecutionPolicy Bypass -Command \"" + toWide(command) + L'"',
			 deadline);
}

} // namespace

ArchiveResult extractArchive(const std::filesystem::path &zip, const std::filesystem::path &folder,
			     const Deadline &deadline)
{
	return runPowerShell(extractArchiveCommand(zip, folder), deadline);
}

ArchiveResult createArchive(const std::filesystem::path &folder, const std::filesystem::path &zip,
			    const Deadline &deadline)
{
	return runPowerShell(createArchiveCommand(folder, zip), deadline);
}

} // namespace quelvar::platform
