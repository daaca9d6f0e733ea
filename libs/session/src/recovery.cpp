// Recovery of interrupted runs: the markers of gone processes, their
// journals filed, closed or discarded, and output left on an Art-Net node ended.
#include "veltrix/session/recovery.hpp"

#include <algorithm>
#include <array>
#include <chrono>

#include "veltrix/core/utf8.hpp"
#include "veltrix/tasks/recovery/recovery.hpp"
#include "veltrix/state/running/interrupted.hpp"
#include "veltrix/state/running/marker.hpp"
#include "veltrix/session/stale_parts.hpp"
#include "veltrix/core/log.hpp"
#include "veltrix/json/record.hpp"
#include "veltrix/json/value_reader.hpp"
#include "veltrix/mcp/http/address.hpp"
#include "veltrix/session/error.hpp"
#include "veltrix/session/rig.hpp"

namespace veltrix::session {

namespace running = state::running;
namespace fs = std::filesystem;

namespace {

// The task's journal when it is of `kind`.
fs::path recovered_file(const std::string& running_path, std::uint64_t task_id, running::TaskKind kind) {
  // The file is handed out only when the task's kind matches, so a walk's journal cannot reach the
  // code that closes a monitor session, or the other way round.
  const running::Task task = value_or_throw(running::dead_task(running_path, task_id));
  if (!task.file || task.kind != kind) throw Error::failed("that task has no file of that kind to recover");
  return fs::path(*task.file);
}

}  // namespace

const ::veltrix::json::Codec& json_codec(const InterruptedRun*) {
  static const auto record =
      ::veltrix::json::Record<InterruptedRun>("InterruptedRun", "What a bench process that is gone left running.")
          .field("path", &InterruptedRun::path, "The marker file.")
          .field("host", &InterruptedRun::host, "The host that wrote the marker.")
          .field("pid", &InterruptedRun::pid, "The process that wrote it.")
          .field("program", &InterruptedRun::program, "The program that wrote it.")
          .field("started_at_unix_ms", &InterruptedRun::started_at_unix_ms, "When that process started.")
          .field("tasks", &InterruptedRun::tasks, "The tasks the marker still lists.");
  return record;
}

std::vector<InterruptedRun> interrupted_in(const std::string& folder) {
  std::vector<InterruptedRun> runs;
  // The fields are moved out of each run found, which is why the loop takes it by a non-const
  // reference.
  for (auto& found : running::interrupted(folder)) {
    auto& run = found.run;
    runs.push_back(InterruptedRun{core::utf8::to_valid(found.path.native()), std::move(run.host), run.pid,
                                  std::move(run.program), run.started_at_unix_ms, std::move(run.tasks)});
  }
  return runs;
}

std::vector<InterruptedRun> interrupted(const std::vector<fs::path>& also_swept) {
  // Asked once at start-up: the part files gone processes left in the
  // bench's folders go first.
  remove_stale_parts(also_swept);
  // Without a default folder there is nowhere to look, which counts as no interrupted runs and not
  // as an error.
  const auto folder = running::default_dir();
  if (!folder) return {};
  return interrupted_in(folder->string());
}

void recover_dismiss(const std::string& running_path, std::uint64_t task_id) {
  value_or_throw(running::dismiss(running_path, task_id));
}

// Discards the file first and drops the task from the marker last. If discarding throws, the task
// stays listed and can be tried again. A task without a file is simply dismissed.
void recover_discard(const std::string& running_path, std::uint64_t task_id) {
  const running::Task task = value_or_throw(running::dead_task(running_path, task_id));
  if (task.file) value_or_throw(veltrix::tasks::recovery::discard_interrupted(fs::path(*task.file)));
  recover_dismiss(running_path, task_id);
}

// Files the journal before dismissing the task, so a failed filing leaves the task listed with its
// journal still named. Returns the path of the filed walk.
std::string recover_file_walk(const std::string& running_path, std::uint64_t task_id) {
  const fs::path journal = recovered_file(running_path, task_id, running::TaskKind::Walk);
  const fs::path filed = value_or_throw(veltrix::tasks::recovery::file_interrupted_walk(journal));
  recover_dismiss(running_path, task_id);
  return core::utf8::to_valid(filed.native());
}

tasks::monitor::SessionSummary recover_close_session(const std::string& running_path, std::uint64_t task_id) {
  const fs::path journal = recovered_file(running_path, task_id, running::TaskKind::Monitor);
  // The summary is held until the task has been dismissed, so a failing dismissal throws even
  // though the session is already closed.
  auto summary = value_or_throw(veltrix::tasks::recovery::close_interrupted_session(journal));
  recover_dismiss(running_path, task_id);
  return summary;
}

// Rebuilds the node's address and universe from what the marker recorded, then asks the network to
// end the output left there. Nothing is sent until the whole record has been checked. The returned
// text is meant for the user and also covers the case where nothing was sent; failures are thrown.
std::string recover_end_node_output(const std::string& running_path, std::uint64_t task_id) {
  const running::Task task = value_or_throw(running::dead_task(running_path, task_id));
  // Both are needed: the node says where to send, and holds_output says that there is something to
  // end.
  if (!task.node || !task.holds_output) throw Error::failed("that task held no DMX through a node");
  const auto address = mcp::http::parse_socket_address(task.node->node);
  if (!address)
    throw Error::failed(::veltrix::json::debug_quoted(task.node->node) + " is not a node's address");
  const auto universe = rdm::PortAddress::from_value(task.node->universe);
  if (!universe) throw Error::failed(std::to_string(task.node->universe) + " is not a universe");
  std::array<std::uint8_t, 16> bytes{};
  std::copy(address->ip.bytes.begin(), address->ip.bytes.end(), bytes.begin());
  const rdm::NodeAddress node =
      address->ip.v6 ? rdm::NodeAddress::v6(bytes, address->port)
                     : rdm::NodeAddress::v4({bytes[0], bytes[1], bytes[2], bytes[3]}, address->port);

  // A failure here throws before the marker is touched, so the task keeps its record of held
  // output.
  auto network = bind_shared_network();
  if (!network)
    throw Error::failed("could not open the Art-Net port 6454 (" + network.error().message() +
                        ") to end the output on " + task.port +
                        ": the fixture may still be lit — power-cycle the node");
  // The result has three outcomes: an error, true when another output is present on the universe
  // and nothing was sent, and false when the output was ended.
  const auto left = (*network)->end_left_output(node, *universe,
                                                std::chrono::milliseconds(1200));
  if (!left)
    throw Error::failed(left.error().message() + ". The fixture on " + task.port +
                        " may still be lit — power-cycle the node.");
  // Returns without marking the output as ended, so the marker still shows it held and the call
  // can be repeated.
  if (*left)
    return "Something is being output on " + task.port +
           " now, and the node lets the latest sender win, so a zero frame could black out a console's levels — "
           "nothing was sent. Check the fixture; if it is still lit from the last session, power-cycle the node.";
  // Recorded only after the node was dealt with. If writing the marker fails, this throws although
  // the output has already been ended. The task is not dismissed here, unlike in the other
  // recoveries.
  value_or_throw(running::output_ended(running_path, task_id));
  return "The node was sent " + task.port + " at zero, which ends what the last session left up.";
}

}  // namespace veltrix::session
