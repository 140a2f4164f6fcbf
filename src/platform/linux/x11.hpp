#pragma once

#include "platform/owned.hpp"

#include <xcb/xcb.h>

#include <cstdlib>
#include <string_view>

namespace quelvar::platform::x11 {

// The module's own connection, which all its threads share. Without an X server, every request on it fails.
xcb_connection_t *connection();
xcb_window_t rootWindow();
xcb_atom_t atom(std::string_view name);

// Sends a request and waits for its reply, which is null after an error.
template <typename Request, typename Reply, typename Cookie, typename... Arguments>
Owned<Reply, std::free> ask(Request request, Reply *(*receive)(xcb_connection_t *, Cookie, xcb_generic_error_t **),
			    Arguments... arguments)
{
	return Owned<Reply, std::free>(receive(connection(), request(connection(), arguments...), nullptr));
}

// For the checked form of a request that has no reply. An unchecked one's error would pile up as an event.
template <typename Request, typename... Arguments>
void tell(Request request, Arguments... arguments)
{
	std::free(xcb_request_check(connection(), request(connection(), arguments...)));
}

} // namespace quelvar::platform::x11
