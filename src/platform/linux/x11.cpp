#include "platform/linux/x11.hpp"

namespace quelvar::platform::x11 {

xcb_connection_t *connection()
{
	// Never closed: a capture thread may still be using it when the process ends.
	static xcb_connection_t *const shared = xcb_connect(nullptr, nullptr);
	return shared;
}

xcb_window_t rootWindow()
{
	if (xcb_connection_has_error(connection()))
		return XCB_WINDOW_NONE;
	return xcb_setup_roots_iterator(xcb_get_setup(connection())).data->root;
}

xcb_atom_t atom(std::string_view name)
{
	const auto reply =
		ask(xcb_intern_atom, xcb_intern_atom_reply, false, static_cast<uint16_t>(name.size()), name.data());
	return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

} // namespace quelvar::platform::x11
