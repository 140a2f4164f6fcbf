#include "platform/host.hpp"

#include <windows.h>

namespace quelvar::platform {

const HostFacts &hostFacts()
{
	static const HostFacts facts = {
		.executableName = "obs64.exe",
		.moduleSuffix = ".dll",
		.textSourceIds = {"text_gdiplus_v2", "text_gdiplus"},
		.windowCaptureSourceId = "window_capture",
		.captureSourceIds = {"monitor_capture", "window_capture", "game_capture", "dshow_input"},
	};
	return facts;
}

bool isDisplayChangeMessage(const void *message)
{
	return static_cast<const MSG *>(message)->message == WM_DISPLAYCHANGE;
}

SymbolLookup openFrontendLibrary()
{
	constexpr const char *fileName = "obs-frontend-api.dll";
	HMODULE library = GetModuleHandleA(fileName);
	if (!library)
		library = LoadLibraryA(fileName);
	if (!library)
		return {};
	return [library](const char *name) { return reinterpret_cast<void *>(GetProcAddress(library, name)); };
}

} // namespace quelvar::platform
