/*
 * Passes recovery work on interrupted runs to the session layer and hands back futures for the
 * results. interrupted searches on the calling thread, and the other calls each take a Run and a
 * Task. Those that need no open session go through in_background, while put_back_sweep and
 * resume_walk are posted to a line and work on the Session given to them there.
 */
#include "veltrix/client/services/recovery.hpp"

#include "veltrix/client/line/serial_executor.hpp"
#include "veltrix/client/line/session_line_client.hpp"

namespace veltrix::client {

std::vector<Recovery::Run> Recovery::interrupted(const std::vector<std::filesystem::path>& also_swept) {
  try {
    return session::interrupted(also_swept);
  } catch (...) {
    // A search that throws gives the same empty list as one that finds nothing, so callers cannot
    // tell the two apart.
    return {};
  }
}

QFuture<tasks::monitor::SessionSummary> Recovery::close_session(const Run& run,
                                                                      const Task& task) {
  // The path and id are copied into the closure because run and task are references that may be
  // gone when the work starts.
  return in_background<tasks::monitor::SessionSummary>(
      [path = run.path, id = task.id] { return session::recover_close_session(path, id); });
}

QFuture<std::string> Recovery::file_walk(const Run& run, const Task& task) {
  return in_background<std::string>(
      [path = run.path, id = task.id] { return session::recover_file_walk(path, id); });
}

QFuture<std::string> Recovery::end_node_output(const Run& run, const Task& task) {
  return in_background<std::string>(
      [path = run.path, id = task.id] { return session::recover_end_node_output(path, id); });
}

QFuture<void> Recovery::discard(const Run& run, const Task& task) {
  return in_background<void>(
      [path = run.path, id = task.id] { session::recover_discard(path, id); });
}

QFuture<void> Recovery::dismiss(const Run& run, const Task& task) {
  return in_background<void>(
      [path = run.path, id = task.id] { session::recover_dismiss(path, id); });
}

QFuture<std::vector<tasks::edit::EditReport>> Recovery::put_back_sweep(
    SessionLineClient& line, const Run& run, const Task& task) {
  // Posting to the line supplies the Session that recover_sweep is called on; again the closure
  // owns its path and id.
  return line.post(
      [path = run.path, id = task.id](session::Session& s) { return s.recover_sweep(path, id); });
}

QFuture<session::WalkResumed> Recovery::resume_walk(SessionLineClient& line, const Run& run,
                                                    const Task& task) {
  return line.post([path = run.path, id = task.id](session::Session& s) {
    return s.channel_walk_resume(path, id);
  });
}

}  // namespace veltrix::client
