#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

// Other programs. All but the first of these exist only on Windows; elsewhere they find nothing and start nothing.
namespace quelvar::platform {

// The name is that of the program's file, without a folder, and must match exactly.
bool isProcessRunning(const std::string &executableName);

struct InstalledProgram {
	std::string displayName;
	std::filesystem::path folder; // Empty when the program names none.
};

// What is installed for all users.
std::vector<InstalledProgram> installedPrograms();

// Starts the program hidden, with nothing of this process's, and does not wait for it.
bool startDetached(const std::filesystem::path &program, const std::filesystem::path &workingFolder);

struct ProgramHold;

// Keeps the program and its folder as they were checked until it has started: while a hold lives, Windows lets no
// other program write, rename or delete the program or any file below its folder, nor rename or delete the folder
// or one in it. A new file can still be added, so the folder is to be looked at again right before the start.
// Null when it cannot be held so.
std::shared_ptr<const ProgramHold> holdProgram(const std::filesystem::path &program);

// Starts the program as an administrator, in its own folder. Blocks while the user is asked, and may run the
// calling thread's window messages meanwhile.
bool startElevated(const std::filesystem::path &program);

struct Signature {
	enum Verdict { Valid, Missing, Tampered, Untrusted, CannotBeChecked };

	Verdict verdict = CannotBeChecked;
	uint32_t code = 0;  // The system's own reason.
	std::string signer; // UTF-8: the name in the signing certificate, when there is one.
};

// Checks the program's Authenticode signature and reads who signed it. The system may go online for a
// certificate.
Signature verifySignature(const std::filesystem::path &program);

} // namespace quelvar::platform
