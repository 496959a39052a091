// What a window manager asks of a top-level window, for the tools that drive the real program.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

struct xcb_connection_t;

// Replies of xcb are malloc'ed and freed by the caller.
template <typename Reply>
std::unique_ptr<Reply, void (*)(void*)> owned(Reply* reply)
{
    return {reply, std::free};
}

std::uint32_t intern_atom(xcb_connection_t* x, const char* name);

// A property of the window in 32-bit items; empty when the window has none.
std::vector<std::uint32_t> window_property(xcb_connection_t* x, std::uint32_t window,
                                           const char* name);

// The window manager's close request: WM_DELETE_WINDOW.
void request_close(xcb_connection_t* x, std::uint32_t window);
