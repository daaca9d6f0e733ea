#pragma once
// Clients whose end waits for a line's job (a line's client: its executor
// waits for the job it runs; a rig's client: each universe's) end off the
// window's thread, whoever drops the last reference: dropped on the
// application's own thread, the end is handed to a background job (the
// background pool, where a line let go ends too; once the quit began, the
// quit's thread, behind the release); dropped on any other thread it ends
// there and then.
//
//   std::shared_ptr<SessionLineClient> line = ends_off_window(new SessionLineClient(...));
//
// A weak reference expires as the last one goes, before the end has run;
// a client's gone() finishes once it has.

#include <functional>
#include <memory>

namespace veltrix::client {

// Runs `ending` now, unless this is the application's own thread (a
// QCoreApplication made, and this its thread): then on a background job.
void end_off_window(std::function<void()> ending);

// `made`, shared, its end handed over as end_off_window says.
template <class T>
std::shared_ptr<T> ends_off_window(T* made) {
  return std::shared_ptr<T>(made, [](T* going) { end_off_window([going] { delete going; }); });
}

}  // namespace veltrix::client
