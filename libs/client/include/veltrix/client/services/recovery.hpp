#pragma once
// Recovery: the actions the recovery sheet offers on a task that a dead
// bench process left in its marker. Each names the run by its marker path
// and the task by its id; the engine refuses a marker of a live process, a
// task the marker does not list and a task of the wrong kind, and its
// sentence arrives as the ClientError.
//
//   auto runs = Recovery::interrupted();               // GUI thread, at start-up
//   QFuture<std::string> filed = Recovery::file_walk(runs[0], task);
//
// Only `interrupted` runs on the caller's thread (it reads one folder of
// small files); every other action runs as a background job of its own, or,
// for the two that need a live line, on that line's executor.

#include <QtCore/QFuture>
#include <filesystem>
#include <string>
#include <vector>

#include "veltrix/tasks/edit/edit_report.hpp"
#include "veltrix/tasks/monitor/session_summary.hpp"
#include "veltrix/session/recovery.hpp"

namespace veltrix::session {
struct WalkResumed;
}  // namespace veltrix::session

namespace veltrix::client {

class SessionLineClient;

class Recovery {
 public:
  using Run = session::InterruptedRun;
  using Task = state::running::Task;

  // The runs of gone processes of this host that still list tasks, oldest
  // first; none without a markers folder. Never fails. The part files gone
  // processes left in the bench's folders and in `also_swept` go first.
  static std::vector<Run> interrupted(const std::vector<std::filesystem::path>& also_swept = {});

  // A monitor task's journal closed with a summary rebuilt from its polls.
  static QFuture<tasks::monitor::SessionSummary> close_session(const Run& run,
                                                                     const Task& task);
  // A walk task's journal filed as an incomplete walk; the record's path.
  static QFuture<std::string> file_walk(const Run& run, const Task& task);
  // The output left on a node's universe ended; the sentence for the technician.
  static QFuture<std::string> end_node_output(const Run& run, const Task& task);
  // The task's journals deleted, then the task forgotten.
  static QFuture<void> discard(const Run& run, const Task& task);
  // The task forgotten; nothing else touched.
  static QFuture<void> dismiss(const Run& run, const Task& task);

  // On a live line: a sweep's personality and address put back (the edit
  // reports, personality first), or a walk picked up where it stopped.
  static QFuture<std::vector<tasks::edit::EditReport>> put_back_sweep(SessionLineClient& line,
                                                                            const Run& run,
                                                                            const Task& task);
  static QFuture<session::WalkResumed> resume_walk(SessionLineClient& line, const Run& run,
                                                   const Task& task);
};

}  // namespace veltrix::client
