#include "platform/host.hpp"

#include <dlfcn.h>

namespace quelvar::platform {

const HostFacts &hostFacts()
{
	static const HostFacts facts = {
		.executableName = "obs",
		.moduleSuffix = ".so",
		.textSourceIds = {"text_ft2_source_v2", "text_ft2_source"},
		.windowCaptureSourceId = "xcomposite_input",
		.captureSourceIds = {"xshm_input", "xcomposite_input", "v4l2_input"},
	};
	return facts;
}

// X11 tells the screen, not its windows.
bool isDisplayChangeMessage(const void *)
{
	return false;
}

SymbolLookup openFrontendLibrary()
{
	// OBS links the library itself, under a file name that changes with its version.
	if (!dlsym(RTLD_DEFAULT, "obs_frontend_get_main_window"))
		return {};
	return [](const char *name) { return dlsym(RTLD_DEFAULT, name); };
}

} // namespace quelvar::platform
