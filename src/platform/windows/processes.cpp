#include "platform/processes.hpp"

#include "platform/windows/com.hpp"
#include "platform/windows/handle.hpp"
#include "platform/windows/wide.hpp"

#include <shellapi.h>
#include <softpub.h>
#include <tlhelp32.h>
#include <wintrust.h>

#include <array>
#include <vector>

namespace quelvar::platform {
namespace {

// Empty when the value is missing, is not text, or is longer than any name or folder.
std::wstring registryText(HKEY key, const wchar_t *subKey, const wchar_t *value)
{
	std::array<wchar_t, 1024> text{};
	DWORD size = sizeof(text);
	if (RegGetValueW(key, subKey, value, RRF_RT_REG_SZ, nullptr, text.data(), &size) != ERROR_SUCCESS)
		return {};
	return text.data();
}

Signature::Verdict verdictOf(LONG status)
{
	switch (status) {
	case ERROR_SUCCESS:
		return Signature::Valid;
	case TRUST_E_NOSIGNATURE:
	case TRUST_E_SUBJECT_FORM_UNKNOWN:
		return Signature::Missing;
	case TRUST_E_BAD_DIGEST:
		return Signature::Tampered;
	default:
		return Signature::Untrusted;
	}
}

// The signing certificate's own name, as the system shows it in a file's properties.
std::string signerOf(HANDLE state)
{
	CRYPT_PROVIDER_DATA *data = WTHelperProvDataFromStateData(state);
	const CRYPT_PROVIDER_SGNR *signer = data ? WTHelperGetProvSignerFromChain(data, 0, FALSE, 0) : nullptr;
	if (!signer || signer->csCertChain == 0 || !signer->pasCertChain[0].pCert)
		return {};
	std::array<wchar_t, 256> name{};
	const DWORD length = CertGetNameStringW(signer->pasCertChain[0].pCert, CERT_NAME_SIMPLE_DISPLAY_TYPE, 0,
						nullptr, name.data(), static_cast<DWORD>(name.size()));
	return length > 1 ? fromWide(name.data()) : std::string();
}

} // namespace

bool isProcessRunning(const std::string &executableName)
{
	HANDLE processes = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
	if (processes == INVALID_HANDLE_VALUE)
		return false;
	const Handle snapshot(processes);

	const std::wstring wanted = toWide(executableName);
	PROCESSENTRY32W process{};
	process.dwSize = sizeof(process);
	for (BOOL more = Process32FirstW(processes, &process); more; more = Process32NextW(processes, &process)) {
		if (wanted == process.szExeFile)
			return true;
	}
	return false;
}

std::vector<InstalledProgram> installedPrograms()
{
	HKEY uninstall = nullptr;
	if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, LR"(SOFTWARE\Microsoft\Windows\CurrentVersion\Uninstall)", 0, KEY_READ,
			  &uninstall) != ERROR_SUCCESS)
		return {};
	const Owned<HKEY__, RegCloseKey> key(uninstall);

	std::vector<InstalledProgram> programs;
	std::array<wchar_t, 256> name{}; // No key has a longer one.
	for (DWORD index = 0;
	     RegEnumKeyW(uninstall, index, name.data(), static_cast<DWORD>(name.size())) == ERROR_SUCCESS; ++index)
		programs.push_back({fromWide(registryText(uninstall, name.data(), L"DisplayName")),
				    registryText(uninstall, name.data(), L"InstallLocation")});
	return programs;
}

bool startDetached(const std::filesystem::path &program, const std::filesystem::path &workingFolder)
{
	STARTUPINFOW startup{};
	startup.cb = sizeof(startup);
	startup.dwFlags = STARTF_USESHOWWINDOW | STARTF_USESTDHANDLES;
	startup.wShowWindow = SW_HIDE;
	startup.hStdInput = startup.hStdOutput = startup.hStdError = INVALID_HANDLE_VALUE;

	PROCESS_INFORMATION process{};
	if (!CreateProcessW(program.c_str(), nullptr, nullptr, nullptr, FALSE,
			    DETACHED_PROCESS | CREATE_NEW_PROCESS_GROUP | CREATE_NO_WINDOW, nullptr,
			    workingFolder.c_str(), &startup, &process))
		return false;
	CloseHandle(process.hThread);
	CloseHandle(process.hProcess);
	return true;
}

struct ProgramHold {
	std::vector<Handle> handles;
};

// For reading, which a start shares. Not sharing deletion also refuses a rename: no file of the folder can then
// become another, nor any folder in it be renamed.
std::shared_ptr<const ProgramHold> holdProgram(const std::filesystem::path &program)
{
	auto hold = std::make_shared<ProgramHold>();
	const auto open = [&hold](const std::filesystem::path &path, DWORD sharing, DWORD flags) {
		const HANDLE handle =
			CreateFileW(path.c_str(), GENERIC_READ, sharing, nullptr, OPEN_EXISTING, flags, nullptr);
		if (handle == INVALID_HANDLE_VALUE)
			return false;
		hold->handles.emplace_back(handle);
		return true;
	};
	const auto openFolder = [&open](const std::filesystem::path &path) {
		return open(path, FILE_SHARE_READ | FILE_SHARE_WRITE, FILE_FLAG_BACKUP_SEMANTICS);
	};
	const std::filesystem::path folder = program.parent_path();
	if (!open(program, FILE_SHARE_READ, FILE_ATTRIBUTE_NORMAL) || !openFolder(folder))
		return nullptr;

	std::error_code error;
	for (std::filesystem::recursive_directory_iterator each(folder, error), end; !error && each != end;
	     each.increment(error)) {
		const std::filesystem::path &path = each->path();
		if (!(each->is_directory(error) ? openFolder(path)
						: open(path, FILE_SHARE_READ, FILE_ATTRIBUTE_NORMAL)))
			return nullptr;
	}
	return error ? nullptr : hold;
}

bool startElevated(const std::filesystem::path &program)
{
	const ComScope com(COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
	const HINSTANCE result = ShellExecuteW(nullptr, L"runas", program.c_str(), nullptr,
					       program.parent_path().c_str(), SW_SHOWNORMAL);
	return reinterpret_cast<INT_PTR>(result) > 32;
}

Signature verifySignature(const std::filesystem::path &program)
{
	WINTRUST_FILE_INFO file{};
	file.cbStruct = sizeof(file);
	file.pcwszFilePath = program.c_str();

	WINTRUST_DATA request{};
	request.cbStruct = sizeof(request);
	request.dwUIChoice = WTD_UI_NONE;
	request.fdwRevocationChecks = WTD_REVOKE_NONE;
	request.dwUnionChoice = WTD_CHOICE_FILE;
	request.pFile = &file;
	request.dwStateAction = WTD_STATEACTION_VERIFY;

	GUID authenticode = WINTRUST_ACTION_GENERIC_VERIFY_V2;
	const auto noUser = static_cast<HWND>(INVALID_HANDLE_VALUE);
	const LONG status = WinVerifyTrust(noUser, &authenticode, &request);
	Signature signature{verdictOf(status), static_cast<uint32_t>(status), {}};
	if (signature.verdict == Signature::Valid)
		signature.signer = signerOf(request.hWVTStateData);
	request.dwStateAction = WTD_STATEACTION_CLOSE;
	WinVerifyTrust(noUser, &authenticode, &request);
	return signature;
}

} // namespace quelvar::platform
