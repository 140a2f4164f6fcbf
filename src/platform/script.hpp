#pragma once

#include <filesystem>
#include <string>
#include <variant>
#include <vector>

// A script that outlives OBS: it waits for OBS to end, does what could not be done before, and starts it again.
namespace quelvar::platform {

namespace script {

// A line for the console. The format is the module's own; its "%1" is filled with outside text, from which
// everything that a shell could act on is removed. An empty format is a blank line.
struct Echo {
	std::string format = {};
	std::string outsideText = {};
};

struct WaitForObs {
	int pollSeconds = 1;
	Echo whileWaiting = {}; // Nothing is said when this is empty.
};

struct MakeFolder {
	std::filesystem::path folder;
};

// The steps that copy or remove something do so only when it exists. Each then says whether it did its work;
// one that failed marks the script, and Conclude says so.
struct InstallFile {
	std::filesystem::path from;
	std::filesystem::path to;
	Echo done;
	Echo missing;
	Echo failed;
};

struct MergeFolder {
	std::filesystem::path from;
	std::filesystem::path into;
	Echo done;
	Echo failed;
};

struct RemoveFile {
	std::filesystem::path file;
	Echo done;
	Echo failed;
};

// Without either line, as for a temporary folder, a failure goes unsaid and unmarked.
struct RemoveFolder {
	std::filesystem::path folder;
	Echo done = {};
	Echo failed = {};
};

// Says the first line when no step before it failed, else the second.
struct Conclude {
	Echo succeeded;
	Echo failed;
};

struct StartProgram {
	std::filesystem::path program;
};

struct Delay {
	int seconds = 0;
};

struct WaitForKey {};

} // namespace script

using ScriptStep = std::variant<script::Echo, script::WaitForObs, script::MakeFolder, script::InstallFile,
				script::MergeFolder, script::RemoveFile, script::RemoveFolder, script::Conclude,
				script::StartProgram, script::Delay, script::WaitForKey>;
using Script = std::vector<ScriptStep>;

// With its dot.
std::string scriptSuffix();

// The steps in this system's shell language, followed by the removal of the script itself.
std::string scriptText(const Script &steps, const std::filesystem::path &ownPath);

enum class Console { ClosesAfterwards, StaysOpen };

// Starts the script in a process that does not end with this one.
bool startScript(const std::filesystem::path &file, const std::filesystem::path &workingFolder, Console console);

// The 8.3 form of an existing file's path, or the path as it is where there is none.
std::filesystem::path shortPath(const std::filesystem::path &file);

} // namespace quelvar::platform
