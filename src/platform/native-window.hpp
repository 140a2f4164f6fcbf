#pragma once

#include <cstdint>

namespace quelvar::platform {

// Points libobs's gs_window, whose members differ from host to host, at a window: an HWND, or an X11 id.
template <typename GraphicsWindow>
void setNativeWindow(GraphicsWindow &window, uintptr_t handle)
{
	if constexpr (requires { window.hwnd; })
		window.hwnd = reinterpret_cast<void *>(handle);
	else
		window.id = static_cast<uint32_t>(handle);
}

} // namespace quelvar::platform
