#include "platform/script.hpp"

#include "platform/batch-script.hpp"
#include "platform/windows/child-process.hpp"
#include "platform/windows/handle.hpp"

#include <string_view>

namespace quelvar::platform {
namespace {

// This process's environment block, with one variable set.
std::wstring environmentWith(const std::wstring &name, const std::wstring &value)
{
	const std::wstring prefix = name + L'=';
	const Owned<wchar_t, FreeEnvironmentStringsW> current(GetEnvironmentStringsW());
	std::wstring block;
	for (const wchar_t *next = current.get(); next && *next;) {
		const std::wstring_view entry(next);
		if (!entry.starts_with(prefix))
			block.append(entry).push_back(L'\0');
		next += entry.size() + 1;
	}
	return block + prefix + value + L'\0';
}

} // namespace

std::string scriptSuffix()
{
	return ".bat";
}

std::string scriptText(const Script &steps, const std::filesystem::path &ownPath)
{
	return batchScript(steps, ownPath);
}

bool startScript(const std::filesystem::path &file, const std::filesystem::path &workingFolder, Console console)
{
	std::error_code error;
	if (!std::filesystem::is_regular_file(file, error))
		return false;

	// A "%" cannot be escaped on cmd.exe's command line. The path therefore travels in a variable, which is
	// expanded exactly once and between quotes.
	std::wstring environment = environmentWith(L"QUELVAR_SCRIPT", std::filesystem::path(file).make_preferred());
	std::wstring commandLine = std::wstring(L"cmd.exe /d /v:off /s ") +
				   (console == Console::StaysOpen ? L"/k" : L"/c") + LR"( ""%QUELVAR_SCRIPT%"")";

	STARTUPINFOW startup{};
	startup.cb = sizeof(startup);
	PROCESS_INFORMATION process{};
	if (!CreateProcessW(systemProgram(L"cmd.exe").c_str(), commandLine.data(), nullptr, nullptr, FALSE,
			    CREATE_NEW_CONSOLE | CREATE_UNICODE_ENVIRONMENT, environment.data(),
			    std::filesystem::path(workingFolder).make_preferred().c_str(), &startup, &process))
		return false;
	CloseHandle(process.hThread);
	CloseHandle(process.hProcess);
	return true;
}

std::filesystem::path shortPath(const std::filesystem::path &file)
{
	std::wstring shortForm(GetShortPathNameW(file.c_str(), nullptr, 0), L'\0');
	const DWORD length = GetShortPathNameW(file.c_str(), shortForm.data(), static_cast<DWORD>(shortForm.size()));
	if (length == 0 || length >= shortForm.size())
		return file;
	return shortForm.substr(0, length);
}

} // namespace quelvar::platform
