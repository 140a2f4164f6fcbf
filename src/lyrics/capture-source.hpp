#pragma once

namespace quelvar {

inline constexpr const char *printWindowCaptureId = "qv_printwindow_capture";

// The source type that shows one window with its dark ground made transparent.
void registerPrintWindowCapture();

} // namespace quelvar
