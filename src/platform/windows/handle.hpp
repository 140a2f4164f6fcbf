#pragma once

#include "platform/owned.hpp"

#include <windows.h>

namespace quelvar::platform {

using Handle = Owned<void, CloseHandle>;

} // namespace quelvar::platform
