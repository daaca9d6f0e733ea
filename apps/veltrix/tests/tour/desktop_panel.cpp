// desktop_panel: a desktop's top panel for a test's X server: a dock window
// across the top of the screen that keeps the given height for itself
// (_NET_WM_STRUT_PARTIAL), so that the window manager's work area starts
// below it, as on a laptop's desktop. Runs until it is ended.
//
//   desktop_panel 32      (DISPLAY names the server)

#include <unistd.h>
#include <xcb/xcb.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <chrono>
#include <cstring>
#include <thread>

namespace {

xcb_atom_t atom(xcb_connection_t* x, const char* name) {
  xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
      x, xcb_intern_atom(x, 0, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr);
  const xcb_atom_t found = reply ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
  std::free(reply);
  return found;
}

}  // namespace

int main(int argc, char** argv) {
  const int height = argc > 1 ? std::atoi(argv[1]) : 32;
  // A display server just started may refuse a connection for a moment
  // (seen with the window manager connecting at the same time on a loaded
  // machine): asked again, 5 s at the most.
  xcb_connection_t* x = xcb_connect(nullptr, nullptr);
  for (int tries = 1; xcb_connection_has_error(x) && tries < 50; ++tries) {
    xcb_disconnect(x);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    x = xcb_connect(nullptr, nullptr);
  }
  if (xcb_connection_has_error(x)) {
    std::fprintf(stderr, "desktop_panel: no X server\n");
    return 1;
  }
  xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(x)).data;
  const xcb_window_t panel = xcb_generate_id(x);
  const std::uint32_t values[] = {screen->black_pixel};
  xcb_create_window(x, XCB_COPY_FROM_PARENT, panel, screen->root, 0, 0, screen->width_in_pixels,
                    static_cast<std::uint16_t>(height), 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                    screen->root_visual, XCB_CW_BACK_PIXEL, values);
  const xcb_atom_t dock = atom(x, "_NET_WM_WINDOW_TYPE_DOCK");
  xcb_change_property(x, XCB_PROP_MODE_REPLACE, panel, atom(x, "_NET_WM_WINDOW_TYPE"),
                      XCB_ATOM_ATOM, 32, 1, &dock);
  // left, right, top, bottom, then the start and end of each edge's stretch.
  const std::uint32_t strut[12] = {0,
                                   0,
                                   static_cast<std::uint32_t>(height),
                                   0,
                                   0,
                                   0,
                                   0,
                                   0,
                                   0,
                                   static_cast<std::uint32_t>(screen->width_in_pixels - 1),
                                   0,
                                   0};
  xcb_change_property(x, XCB_PROP_MODE_REPLACE, panel, atom(x, "_NET_WM_STRUT_PARTIAL"),
                      XCB_ATOM_CARDINAL, 32, 12, strut);
  xcb_change_property(x, XCB_PROP_MODE_REPLACE, panel, atom(x, "_NET_WM_STRUT"), XCB_ATOM_CARDINAL,
                      32, 4, strut);
  xcb_map_window(x, panel);
  xcb_flush(x);
  std::printf("ready\n");
  std::fflush(stdout);
  while (xcb_generic_event_t* event = xcb_wait_for_event(x)) std::free(event);
  xcb_disconnect(x);
  return 0;
}
