/*
 * Finds a running program by its file name through /proc; listing, starting and signature checks
 * give fixed answers here.
 */
#include "platform/processes.hpp"

namespace quelvar::platform {

bool isProcessRunning(const std::string &executableName)
{
	std::error_code error;
	for (std::filesystem::directory_iterator each("/proc", error), end; each != end; each.increment(error)) {
		// Entries that are not processes, and processes whose link may not be read, give an empty
		// name.
		if (std::filesystem::read_symlink(each->path() / "exe", error).filename() == executableName)
			return true;
	}
	return false;
}

std::vector<InstalledProgram> installedPrograms()
{
	return {};
}

bool startDetached(const std::filesystem::path &, const std::filesystem::path &)
{
	return false;
}

struct ProgramHold {};

// Nothing is started as an administrator here.
std::shared_ptr<const ProgramHold> holdProgram(const std::filesystem::path &program)
{
	// The hold keeps no resource. A non-null pointer says only that the file was there at the time
	// of the call.
	return std::filesystem::is_regular_file(program) ? std::make_shared<const ProgramHold>() : nullptr;
}

bool startElevated(const std::filesystem::path &)
{
	return false;
}

Signature verifySignature(const std::filesystem::path &)
{
	return {Signature::CannotBeChecked, 0, {}};
}

} // namespace quelvar::platform
