#pragma once
// refresh_pid_export: asks the line again for a unit's export of its own
// manufacturer parameters and keeps it in the library model's exports (none
// when the line has none or the ask fails), after each new reading of the
// unit. The library model's own `refresh_pid_export`; declared here so the
// features that read units (a read, a monitor, an assistant's scan, a
// finished repair) reach it without the library model's header. GUI thread.
//
//   auto exporting = appmodel::refresh_pid_export(library, uid);
//   co_await exporting;

#include <qcoro/qcorotask.h>

#include <string>

namespace veltrix::appmodel {

class LibraryModel;

// Not a coroutine itself: it hands on the library model's task at once, so
// the reference is not held across a wait.
QCoro::Task<> refresh_pid_export(LibraryModel& library, std::string uid);

}  // namespace veltrix::appmodel
