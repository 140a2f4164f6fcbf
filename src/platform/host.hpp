#pragma once

#include <functional>
#include <string>
#include <vector>

// What differs between OBS on Windows and OBS on Linux.
namespace quelvar::platform {

struct HostFacts {
	std::string executableName;             // In bin/64bit.
	std::string moduleSuffix;               // With its dot.
	std::vector<std::string> textSourceIds; // The preferred one first.
	std::string windowCaptureSourceId;
	std::vector<std::string> captureSourceIds; // Screens, windows, games and cameras.
};

const HostFacts &hostFacts();

// Whether the message of a widget's native event says that a screen's mode has changed.
bool isDisplayChangeMessage(const void *message);

// Gives a function's address by its name, or null.
using SymbolLookup = std::function<void *(const char *name)>;

// Empty when OBS's front-end library cannot be found.
SymbolLookup openFrontendLibrary();

} // namespace quelvar::platform
