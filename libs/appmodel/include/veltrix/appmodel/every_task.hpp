#pragma once
// cancel_every_task: at quit, once the line is released, every background
// task of the model still running (watches, polls, the backup scheduler) is
// cancelled, so none is left waiting as the program ends; each ends at its
// next turn of the event loop. GUI thread.
//
//   const int status = app.exec();
//   cancel_every_task();
//   for (int turn = 0; turn < 10; ++turn) QCoreApplication::processEvents();

namespace veltrix::appmodel {

void cancel_every_task();

}  // namespace veltrix::appmodel
