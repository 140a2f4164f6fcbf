#include "platform/batch-script.hpp"

#include "platform/text.hpp"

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

Lines ifExists(const std::filesystem::path &path, const std::string &command, const Echo &done)
{
	const std::string test = "if exist " + quoteForBatch(path);
	if (done.format.empty())
		return {test + " " + command};
	return {test + " (", "    " + command, "    " + echoLine(done), ")"};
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
	return {"if exist " + quoteForBatch(step.from) + " (",
		"    copy /y " + quoteForBatch(step.from) + " " + quoteForBatch(step.to) + " >nul",
		"    " + echoLine(step.done),
		") else (",
		"    " + echoLine(step.missing),
		")"};
}

Lines linesOf(const MergeFolder &step)
{
	const std::string paths = quoteForBatch(step.from) + " " + quoteForBatch(step.into);
	return ifExists(step.from, "xcopy /s /e /y /i " + paths + " >nul", step.done);
}

Lines linesOf(const RemoveFile &step)
{
	return ifExists(step.file, "del /f /q " + quoteForBatch(step.file), step.done);
}

Lines linesOf(const RemoveFolder &step)
{
	return ifExists(step.folder, "rmdir /s /q " + quoteForBatch(step.folder), step.done);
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
	for (const ScriptStep &step : steps) {
		for (const std::string &line : std::visit([](const auto &each) { return linesOf(each); }, step))
			text += line + "\r\n";
	}
	return text + "del /f /q " + quoteForBatch(ownPath) + "\r\n";
}

} // namespace quelvar::platform
