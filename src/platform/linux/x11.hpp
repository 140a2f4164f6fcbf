#pragma once

#include "platform/desktop-windows.hpp"
#include "platform/owned.hpp"

#include <xcb/xcb.h>

#include <cstdlib>
#include <string_view>
#include <type_traits>

namespace quelvar::platform::x11 {

// The module's own connection, which all its threads share. Without an X server, every request on it fails.
xcb_connection_t *connection();
xcb_window_t rootWindow();
xcb_atom_t atom(std::string_view name);

inline xcb_window_t toXid(WindowId window)
{
	return static_cast<xcb_window_t>(window);
}

// Sends a request and waits for its reply, which is null after an error.
template <typename Reply, typename Cookie, typename... Parameters>
Owned<Reply, std::free> ask(Cookie (*request)(xcb_connection_t *, Parameters...),
			    Reply *(*receive)(xcb_connection_t *, Cookie, xcb_generic_error_t **),
			    std::type_identity_t<Parameters>... arguments)
{
	return Owned<Reply, std::free>(receive(connection(), request(connection(), arguments...), nullptr));
}

// For the checked form of a request that has no reply. An unchecked one's error would pile up as an event.
template <typename... Parameters>
void tell(xcb_void_cookie_t (*request)(xcb_connection_t *, Parameters...),
	  std::type_identity_t<Parameters>... arguments)
{
	std::free(xcb_request_check(connection(), request(connection(), arguments...)));
}

} // namespace quelvar::platform::x11
