#pragma once

#include "platform/desktop-windows.hpp"

#include <windows.h>

namespace quelvar::platform {

inline HWND toHwnd(WindowId window)
{
	return reinterpret_cast<HWND>(window);
}

} // namespace quelvar::platform
