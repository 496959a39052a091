// What a window manager asks of a top-level window, for the tools that drive the real program.
#include "x_window.h"

#include <xcb/xcb.h>

#include <cstring>
#include <stdexcept>
#include <string>

std::uint32_t intern_atom(xcb_connection_t* x, const char* name)
{
    const auto reply = owned(xcb_intern_atom_reply(
        x, xcb_intern_atom(x, 0, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr));
    if (!reply)
        throw std::runtime_error(std::string("cannot intern the atom ") + name);
    return reply->atom;
}

std::vector<std::uint32_t> window_property(xcb_connection_t* x, std::uint32_t window,
                                           const char* name)
{
    const auto reply = owned(xcb_get_property_reply(
        x,
        xcb_get_property(x, 0, window, intern_atom(x, name), XCB_GET_PROPERTY_TYPE_ANY, 0,
                         1u << 20),
        nullptr));
    if (!reply || reply->format != 32)
        return {};
    const auto* items = static_cast<const std::uint32_t*>(xcb_get_property_value(reply.get()));
    return {items, items + xcb_get_property_value_length(reply.get()) / 4};
}

void request_close(xcb_connection_t* x, std::uint32_t window)
{
    xcb_client_message_event_t request{};
    request.response_type = XCB_CLIENT_MESSAGE;
    request.format = 32;
    request.window = window;
    request.type = intern_atom(x, "WM_PROTOCOLS");
    request.data.data32[0] = intern_atom(x, "WM_DELETE_WINDOW");
    request.data.data32[1] = XCB_CURRENT_TIME;
    xcb_send_event(x, 0, window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&request));
    xcb_flush(x);
}
