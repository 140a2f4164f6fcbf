#include "platform/script.hpp"

#include "platform/batch-script.hpp"
#include "platform/text.hpp"

#include <fcntl.h>
#include <spawn.h>
#include <unistd.h>

#include <array>

namespace quelvar::platform {
namespace {

using namespace script;

std::string quote(const std::string &text)
{
	return "'" + replaceAll(text, "'", R"('\'')") + "'";
}

std::string commandOf(const Echo &step)
{
	return R"(printf '%s\n' )" + quote(echoedText(step));
}

std::string optionalEcho(const Echo &echo)
{
	return echo.format.empty() ? ":" : commandOf(echo);
}

std::string ifExists(const std::filesystem::path &path, const std::string &command, const Echo &missing = {})
{
	return "if [ -e " + quote(path) + " ]; then " + command + "; else " + optionalEcho(missing) + "; fi";
}

// Says whether the commands succeeded, by the status of the last, and marks the script when they did not.
std::string reported(const std::string &commands, const Echo &done, const Echo &failed)
{
	return "if " + commands + "; then " + optionalEcho(done) + "; else " + optionalEcho(failed) + "; failed=1; fi";
}

std::string removal(const std::string &command, const std::filesystem::path &path, const Echo &done, const Echo &failed)
{
	const std::string removes = command + " " + quote(path);
	if (done.format.empty() && failed.format.empty())
		return ifExists(path, removes);
	return ifExists(path, reported(removes + "; [ ! -e " + quote(path) + " ]", done, failed));
}

std::string commandOf(const Delay &step)
{
	return "sleep " + std::to_string(step.seconds);
}

// Waits for this very process, which is over once it is a zombie: other instances of OBS may be running.
std::string commandOf(const WaitForObs &step)
{
	return "while grep -qs '^State:.[^Z]' /proc/" + std::to_string(getpid()) + "/status; do " +
	       optionalEcho(step.whileWaiting) + "; " + commandOf(Delay{step.pollSeconds}) + "; done";
}

std::string commandOf(const MakeFolder &step)
{
	return "mkdir -p " + quote(step.folder);
}

std::string commandOf(const InstallFile &step)
{
	const std::string copy = "cp -f " + quote(step.from) + " " + quote(step.to);
	return ifExists(step.from, reported(copy, step.done, step.failed), step.missing);
}

std::string commandOf(const MergeFolder &step)
{
	const std::string merge = "cp -RfT " + quote(step.from) + " " + quote(step.into);
	return ifExists(step.from, reported(merge, step.done, step.failed));
}

std::string commandOf(const RemoveFile &step)
{
	return removal("rm -f", step.file, step.done, step.failed);
}

std::string commandOf(const RemoveFolder &step)
{
	return removal("rm -rf", step.folder, step.done, step.failed);
}

std::string commandOf(const Conclude &step)
{
	return "if [ -n \"$failed\" ]; then " + commandOf(step.failed) + "; else " + commandOf(step.succeeded) + "; fi";
}

std::string commandOf(const StartProgram &step)
{
	return quote(step.program) + " &";
}

std::string commandOf(const WaitForKey &)
{
	return "read -r key";
}

} // namespace

std::string scriptSuffix()
{
	return ".sh";
}

std::string scriptText(const Script &steps, const std::filesystem::path &ownPath)
{
	std::string text = "#!/bin/sh\nfailed=\n";
	for (const ScriptStep &step : steps)
		text += std::visit([](const auto &each) { return commandOf(each); }, step) + "\n";
	return text + "rm -f " + quote(ownPath) + "\n";
}

bool startScript(const std::filesystem::path &file, const std::filesystem::path &workingFolder, Console)
{
	if (access(file.c_str(), R_OK) != 0)
		return false;

	posix_spawn_file_actions_t actions;
	posix_spawn_file_actions_init(&actions);
	posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
	posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);
	posix_spawn_file_actions_addchdir_np(&actions, workingFolder.c_str());

	std::string shell = "/bin/sh";
	std::string path = file;
	const std::array<char *, 3> arguments = {shell.data(), path.data(), nullptr};
	const int error = posix_spawn(nullptr, shell.c_str(), &actions, nullptr, arguments.data(), environ);
	posix_spawn_file_actions_destroy(&actions);
	return error == 0;
}

std::filesystem::path shortPath(const std::filesystem::path &file)
{
	return file;
}

} // namespace quelvar::platform
