#pragma once

#include "platform/host.hpp"

#include <cstdint>

namespace quelvar {

// The OBS that is loading the module.
struct Host {
	uint32_t version;
	std::function<platform::SymbolLookup()> openFrontendLibrary;
};

// Never fails: without a usable front end the module keeps only its source types.
void startModule(const Host &host);
void stopModule();

} // namespace quelvar
