#include "platform/batch-script.hpp"

#include "platform/text.hpp"

#include <algorithm>
#include <iterator>

namespace quelvar::platform {
namespace {

using namespace script;
using Lines = std::vector<std::string>;

std::string echoLine(const Echo &echo)
{
	return echo.format.empty() ? "echo." : "echo " + echoedText(echo);
}

std::string delayLine(int seconds)
{
	return "timeout /t " + std::to_string(seconds) + " /nobreak >nul";
}

// Set once a step has failed. A script that asks for it clears it first: it may come with the environment.
constexpr const char *failureMark = "QUELVAR_FAILED";

Lines indented(Lines lines)
{
	for (std::string &line : lines)
		line.insert(0, "    ");
	return lines;
}

Lines ifExists(const std::filesystem::path &path, const Lines &then, const Lines &otherwise = {})
{
	Lines lines = {"if exist " + quoteForBatch(path) + " ("};
	std::ranges::move(indented(then), std::back_inserter(lines));
	if (!otherwise.empty()) {
		lines.push_back(") else (");
		std::ranges::move(indented(otherwise), std::back_inserter(lines));
	}
	lines.push_back(")");
	return lines;
}

// Runs the command, then says by a test of what it left whether it failed, and marks the script when it did.
Lines reported(const std::string &command, const std::string &failure, const Echo &done, const Echo &failed)
{
	return {command,
		"if " + failure + " (",
		"    " + echoLine(failed),
		"    set \"" + std::string(failureMark) + "=1\"",
		") else (",
		"    " + echoLine(done),
		")"};
}

Lines linesOf(const Echo &step)
{
	return {echoLine(step)};
}

Lines linesOf(const WaitForObs &step)
{
	Lines lines = {":wait_loop", R"(tasklist /FI "IMAGENAME eq obs64.exe" 2>NUL | find /I "obs64.exe" >NUL)",
		       "if %ERRORLEVEL%==0 ("};
	if (!step.whileWaiting.format.empty())
		lines.push_back("    " + echoLine(step.whileWaiting));
	lines.insert(lines.end(), {"    " + delayLine(step.pollSeconds), "    goto wait_loop", ")"});
	return lines;
}

Lines linesOf(const MakeFolder &step)
{
	return {"if not exist " + quoteForBatch(step.folder) + " mkdir " + quoteForBatch(step.folder)};
}

Lines linesOf(const InstallFile &step)
{
	const std::string copy = "copy /y " + quoteForBatch(step.from) + " " + quoteForBatch(step.to) + " >nul";
	return ifExists(step.from, reported(copy, "errorlevel 1", step.done, step.failed), {echoLine(step.missing)});
}

// Level 1 only says that there was no file to copy, as for a folder of empty folders.
Lines linesOf(const MergeFolder &step)
{
	const std::string paths = quoteForBatch(step.from) + " " + quoteForBatch(step.into);
	return ifExists(step.from,
			reported("xcopy /s /e /y /i " + paths + " >nul", "errorlevel 2", step.done, step.failed));
}

// Neither del nor rmdir sets the error level reliably, so what is left is looked at.
Lines removal(const std::string &command, const std::filesystem::path &path, const Echo &done, const Echo &failed)
{
	const std::string removes = command + " " + quoteForBatch(path);
	if (done.format.empty() && failed.format.empty())
		return {"if exist " + quoteForBatch(path) + " " + removes};
	return ifExists(path, reported(removes, "exist " + quoteForBatch(path), done, failed));
}

Lines linesOf(const RemoveFile &step)
{
	return removal("del /f /q", step.file, step.done, step.failed);
}

Lines linesOf(const RemoveFolder &step)
{
	return removal("rmdir /s /q", step.folder, step.done, step.failed);
}

Lines linesOf(const Conclude &step)
{
	return {"if defined " + std::string(failureMark) + " (", "    " + echoLine(step.failed), ") else (",
		"    " + echoLine(step.succeeded), ")"};
}

Lines linesOf(const StartProgram &step)
{
	// The first quoted argument of "start" is the window's title.
	return {R"(start "" )" + quoteForBatch(step.program)};
}

Lines linesOf(const Delay &step)
{
	return {delayLine(step.seconds)};
}

Lines linesOf(const WaitForKey &)
{
	return {"pause >nul"};
}

std::string without(std::string text, std::string_view characters)
{
	std::erase_if(text, [characters](char character) {
		return static_cast<unsigned char>(character) < ' ' || characters.find(character) != characters.npos;
	});
	return text;
}

} // namespace

std::string quoteForBatch(const std::filesystem::path &path)
{
	return '"' + replaceAll(without(withBackslashes(path), "\""), "%", "%%") + '"';
}

std::string echoedText(const Echo &echo)
{
	return replaceAll(echo.format, "%1", without(echo.outsideText, "\"&|<>^()%"));
}

std::string batchScript(const Script &steps, const std::filesystem::path &ownPath)
{
	std::string text = "@echo off\r\nchcp 65001 >nul\r\n";
	if (std::ranges::any_of(steps, [](const ScriptStep &step) { return holds_alternative<Conclude>(step); }))
		text += "set \"" + std::string(failureMark) + "=\"\r\n";
	for (const ScriptStep &step : steps) {
		for (const std::string &line : std::visit([](const auto &each) { return linesOf(each); }, step))
			text += line + "\r\n";
	}
	return text + "del /f /q " + quoteForBatch(ownPath) + "\r\n";
}

} // namespace quelvar::platform
