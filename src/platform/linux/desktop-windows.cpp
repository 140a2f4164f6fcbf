/*
 * Answers questions about desktop windows by asking the X server and reading the properties that
 * window managers and programs set on windows. Most answers rest on property, which reads a whole
 * property as a list, or on geometryOf, whose null reply stands for a window that is gone. Nothing
 * is cached, so a window may vanish between two calls; the functions then give empty or zero
 * values instead of failing.
 */
#include "platform/desktop-windows.hpp"

#include "platform/linux/x11.hpp"

#include <algorithm>
#include <filesystem>

namespace quelvar::platform {
namespace {

using namespace x11;

// Item must match the property's element size: char for text, 32 bits for atoms, windows and
// numbers. The limit counts 4-byte words, so at most 16384 bytes are read and a longer value is
// cut. A property that is not set gives an empty list.
template <typename Item>
std::vector<Item> property(xcb_window_t window, std::string_view name)
{
	constexpr uint32_t longestInWords = 4096;
	const auto reply = ask(xcb_get_property, xcb_get_property_reply, false, window, atom(name), XCB_ATOM_ANY, 0,
			       longestInWords);
	if (!reply)
		return {};
	const auto *items = static_cast<const Item *>(xcb_get_property_value(reply.get()));
	return {items, items + xcb_get_property_value_length(reply.get()) / sizeof(Item)};
}

// WM_CLASS holds the instance name and then the class, each ended by a zero.
std::string classOf(xcb_window_t window)
{
	// From "term\0Term\0" this takes "Term". Without a zero there is no class, and the result is
	// empty.
	const std::vector<char> names = property<char>(window, "WM_CLASS");
	const auto gap = std::ranges::find(names, '\0');
	return gap == names.end() ? std::string() : std::string(gap + 1, std::find(gap + 1, names.end(), '\0'));
}

std::string titleOf(xcb_window_t window)
{
	const std::vector<char> title = property<char>(window, "_NET_WM_NAME");
	return {title.begin(), title.end()};
}

auto geometryOf(WindowId window)
{
	return ask(xcb_get_geometry, xcb_get_geometry_reply, toXid(window));
}

} // namespace

std::vector<DesktopWindow> visibleWindows()
{
	std::vector<DesktopWindow> windows;
	for (const xcb_window_t window : property<xcb_window_t>(rootWindow(), "_NET_CLIENT_LIST_STACKING")) {
		if (isWindowVisible(window))
			windows.push_back({window, classOf(window), titleOf(window)});
	}
	// The window manager lists the bottom window first; callers get the top one first.
	std::ranges::reverse(windows);
	return windows;
}

bool windowExists(WindowId window)
{
	return geometryOf(window) != nullptr;
}

bool isWindowVisible(WindowId window)
{
	const auto attributes = ask(xcb_get_window_attributes, xcb_get_window_attributes_reply, toXid(window));
	// Viewable means that the window and its ancestors are mapped. A window wholly covered by
	// others still counts.
	return attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
}

// The frame belongs to the window manager, so both areas are the same.
WindowSize windowSize(WindowId window, WindowArea)
{
	const auto geometry = geometryOf(window);
	return geometry ? WindowSize{geometry->width, geometry->height} : WindowSize{};
}

WindowStyle windowStyle(WindowId window)
{
	const auto geometry = geometryOf(window);
	if (!geometry)
		return {};

	// Skipping the task bar is the one state behind both toolWindow and appWindow, so exactly one
	// of them is set for a window that exists. A depth of 32 bits means that its pixels have an
	// alpha channel.
	const std::vector<xcb_atom_t> states = property<xcb_atom_t>(toXid(window), "_NET_WM_STATE");
	const bool skipsTaskBar = std::ranges::count(states, atom("_NET_WM_STATE_SKIP_TASKBAR")) > 0;
	return {
		.topmost = std::ranges::count(states, atom("_NET_WM_STATE_ABOVE")) > 0,
		.layered = geometry->depth == 32,
		.toolWindow = skipsTaskBar,
		.appWindow = !skipsTaskBar,
	};
}

std::string windowExecutable(WindowId window)
{
	const std::vector<uint32_t> processId = property<uint32_t>(toXid(window), "_NET_WM_PID");
	if (processId.empty())
		return {};
	// The link of another user's process may be unreadable; the name is then empty.
	std::error_code ignored;
	return std::filesystem::read_symlink("/proc/" + std::to_string(processId[0]) + "/exe", ignored).filename();
}

void makeAppWindow(WindowId window)
{
	constexpr uint32_t removeState = 0;
	xcb_client_message_event_t message{};
	message.response_type = XCB_CLIENT_MESSAGE;
	message.format = 32;
	message.window = toXid(window);
	message.type = atom("_NET_WM_STATE");
	message.data.data32[0] = removeState;
	message.data.data32[1] = atom("_NET_WM_STATE_SKIP_TASKBAR");
	// The state of a mapped window is the window manager's to change, so this asks it through the
	// root window. The request may be ignored, and nothing here waits for its effect.
	tell(xcb_send_event_checked, false, rootWindow(), XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
	     reinterpret_cast<const char *>(&message));
}

std::map<std::string, std::string> extraCaptureSettings(const DesktopWindow &window)
{
	// Window 42 with the title "Notes" and the class "Editor" gives "42\r\nNotes\r\nEditor".
	return {{"capture_window", std::to_string(window.id) + "\r\n" + window.title + "\r\n" + window.className}};
}

} // namespace quelvar::platform
