#include "platform/windows/child-process.hpp"

#include "platform/windows/handle.hpp"

#include <array>
#include <vector>

namespace quelvar::platform {
namespace {

constexpr DWORD pollMilliseconds = 20;

// The child inherits this one handle, and none of those that OBS has open.
Handle startWithOutput(const std::filesystem::path &program, const std::wstring &arguments, HANDLE output)
{
	SIZE_T size = 0;
	InitializeProcThreadAttributeList(nullptr, 1, 0, &size);
	std::vector<std::byte> storage(size);
	auto *list = reinterpret_cast<LPPROC_THREAD_ATTRIBUTE_LIST>(storage.data());
	if (!InitializeProcThreadAttributeList(list, 1, 0, &size))
		return nullptr;
	const Owned<_PROC_THREAD_ATTRIBUTE_LIST, DeleteProcThreadAttributeList> attributes(list);

	STARTUPINFOEXW startup{};
	startup.StartupInfo.cb = sizeof(startup);
	startup.StartupInfo.dwFlags = STARTF_USESTDHANDLES;
	startup.StartupInfo.hStdOutput = output;
	startup.StartupInfo.hStdError = output;
	startup.lpAttributeList = list;

	std::wstring commandLine = L'"' + program.native() + L"\" " + arguments;
	PROCESS_INFORMATION process{};
	if (!SetHandleInformation(output, HANDLE_FLAG_INHERIT, HANDLE_FLAG_INHERIT) ||
	    !UpdateProcThreadAttribute(list, 0, PROC_THREAD_ATTRIBUTE_HANDLE_LIST, &output, sizeof(output), nullptr,
				       nullptr) ||
	    !CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, TRUE,
			    CREATE_NO_WINDOW | EXTENDED_STARTUPINFO_PRESENT, nullptr, nullptr, &startup.StartupInfo,
			    &process))
		return nullptr;
	CloseHandle(process.hThread);
	return Handle(process.hProcess);
}

void drain(HANDLE pipe, std::string &output)
{
	std::array<char, 4096> buffer{};
	DWORD count = 0;
	while (PeekNamedPipe(pipe, nullptr, 0, nullptr, &count, nullptr) && count > 0 &&
	       ReadFile(pipe, buffer.data(), static_cast<DWORD>(buffer.size()), &count, nullptr))
		output.append(buffer.data(), count);
}

ArchiveResult startFailure()
{
	return {.exitCode = -1, .output = "CreateProcessW 失败: " + std::to_string(GetLastError())};
}

} // namespace

std::filesystem::path systemProgram(const std::filesystem::path &relativePath)
{
	std::array<wchar_t, MAX_PATH> folder{};
	GetSystemDirectoryW(folder.data(), MAX_PATH);
	return folder.data() / relativePath;
}

ArchiveResult runHidden(const std::filesystem::path &program, const std::wstring &arguments, const Deadline &deadline)
{
	HANDLE readEnd = nullptr;
	HANDLE writeEnd = nullptr;
	if (!CreatePipe(&readEnd, &writeEnd, nullptr, 0))
		return startFailure();
	const Handle reader(readEnd);
	const Handle writer(writeEnd);
	const Handle process = startWithOutput(program, arguments, writeEnd);
	if (!process)
		return startFailure();

	ArchiveResult result;
	while (!result.timedOut && WaitForSingleObject(process.get(), pollMilliseconds) == WAIT_TIMEOUT) {
		drain(readEnd, result.output);
		result.timedOut = deadline.hasPassed();
	}
	if (result.timedOut) {
		// Its files stay locked until it is really gone, and the caller is about to delete them.
		TerminateProcess(process.get(), 1);
		WaitForSingleObject(process.get(), 1000);
	}
	drain(readEnd, result.output);

	DWORD exitCode = 1;
	GetExitCodeProcess(process.get(), &exitCode);
	result.exitCode = static_cast<int>(exitCode);
	return result;
}

} // namespace quelvar::platform
