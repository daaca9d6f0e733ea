// session::json: recovery of interrupted runs.
#include "veltrix/session/json.hpp"
#include "veltrix/session/recovery.hpp"
#include "written.hpp"

namespace veltrix::session::json {

// Passes calls about interrupted runs to free functions of the session namespace, with no Session
// object involved. The caller names a run by its running_path and task_id, which go on unchanged.
// Records are written as JSON; the file walk and the node output call return their string as it
// is.
std::string interrupted_json() {
  return guarded([] { return written(session::interrupted()); });
}

void recover_dismiss(const std::string& running_path, std::uint64_t task_id) {
  // The session:: prefix keeps this from calling itself.
  guarded([&] { session::recover_dismiss(running_path, task_id); });
}

void recover_discard(const std::string& running_path, std::uint64_t task_id) {
  guarded([&] { session::recover_discard(running_path, task_id); });
}

std::string recover_file_walk(const std::string& running_path, std::uint64_t task_id) {
  return guarded([&] { return session::recover_file_walk(running_path, task_id); });
}

std::string recover_close_session_json(const std::string& running_path, std::uint64_t task_id) {
  return guarded([&] { return written(session::recover_close_session(running_path, task_id)); });
}

std::string recover_end_node_output(const std::string& running_path, std::uint64_t task_id) {
  return guarded([&] { return session::recover_end_node_output(running_path, task_id); });
}

}  // namespace veltrix::session::json
