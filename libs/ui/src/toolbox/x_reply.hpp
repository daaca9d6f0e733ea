// XReply: an X server's reply as the xcb library hands it over (the caller
// frees it with free()), held so that it is freed however the reading ends,
// and an atom's number asked by its name: what the toolbox's few words with
// the window manager on X11 share.

#pragma once

#if VELTRIX_UI_XCB
#include <xcb/xcb.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace veltrix::ui::x11 {

struct FreeReply {
  void operator()(void* reply) const { std::free(reply); }
};
template <typename Reply>
using XReply = std::unique_ptr<Reply, FreeReply>;

// The atom named `name`, made if the server has none yet; none when the
// server did not answer.
inline xcb_atom_t atom(xcb_connection_t* x, const char* name) {
  const XReply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(
      x, xcb_intern_atom(x, 0, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr));
  return reply ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
}

}  // namespace veltrix::ui::x11
#endif
