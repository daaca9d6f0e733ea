#pragma once
// BenchServer: the tool server of one protocol session. It holds what the
// tool handlers need (the captures store's names, the optional line, the
// session's locale, the register of calls holding the line), decides once,
// when built, which tools the session offers, answers initialize with the
// server's identity and instructions, lists its tools sorted by name and
// runs each call through its route: the arguments decoded into the tool's
// parameter record (a refusal is -32602 "failed to deserialize parameters:
// {}"), the handler run, its answer written once as a JSON value that is
// both the structured content and, as compact text, the one text item; a
// handler's error text is the tool's error result.
//
// Every tool is registered, then the live tools a line
// cannot serve are withdrawn: without a line `scan`,
// `monitor`, `monitor_line`, `load` and `sweep`; with one, `monitor` and
// `monitor_line` when `can_monitor` is false, then `load` and `sweep` when
// `can_drive` is false (each asked once, in that order).

#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "veltrix/core/result.hpp"
#include "veltrix/findings/compare/comparison.hpp"
#include "veltrix/knowledge/gdtf/library.hpp"
#include "veltrix/knowledge/quirks/profile_library.hpp"
#include "veltrix/text/locale.hpp"
#include "veltrix/json/json.hpp"
#include "veltrix/mcp/captures/capture_names.hpp"
#include "veltrix/mcp/captures/store.hpp"
#include "veltrix/mcp/drives/drives.hpp"
#include "veltrix/mcp/line/line.hpp"
#include "veltrix/mcp/protocol/service.hpp"
#include "veltrix/mcp/server/load_records.hpp"
#include "veltrix/mcp/server/reading_records.hpp"
#include "veltrix/mcp/server/scan_records.hpp"
#include "veltrix/mcp/server/sweep_records.hpp"
#include "veltrix/mcp/server/template_records.hpp"
#include "veltrix/mcp/server/tool_descriptor.hpp"
#include "veltrix/rdm/clock.hpp"
#include "veltrix/rdm/uid.hpp"
#include "veltrix/state/running/interrupted_scan.hpp"

namespace veltrix::mcp::server {

// A live tool's registration in Drives and its cancellation check (the call
// cancelled, the server stopping, or the HTTP requester hung up).
struct Hold {
  drives::Running running;
  std::function<bool()> cancelled;
};

class BenchServer final : public protocol::Service {
 public:
  struct Setup {
    // The saved captures the reading tools and resources read; it also
    // names files when `captures` is not given.
    std::shared_ptr<const captures::Store> store = {};
    std::shared_ptr<const captures::CaptureNames> captures = {};
    line::SharedLine line = {};
    text::Locale locale = {};
    // The register of calls holding the line; a new one when none is given.
    std::shared_ptr<drives::Drives> drives = {};
    // The running-task markers folder; running::default_dir() when none.
    std::optional<std::filesystem::path> running_dir = {};
    // The scan `interrupted` reads the markers through; when none, the one
    // every server of the process shares for the folder.
    std::shared_ptr<state::running::InterruptedScan> interrupted_scan = {};
    // The GDTF files desk modes are matched against, and the user's model
    // files; the bench's own folders unless set (nullopt: none).
    std::optional<std::filesystem::path> gdtf_dir = knowledge::gdtf::default_dir();
    std::optional<std::filesystem::path> models_dir = knowledge::quirks::default_user_dir();
    // The clock the technician's answer is awaited on; the system's when none.
    std::shared_ptr<rdm::Clock> clock = {};
  };

  explicit BenchServer(Setup setup);

  nlohmann::json server_info() const override;
  // The same text on every call: written once per set of offered tools in
  // the process.
  std::string list_tools() const override;
  // The schema documents, the help pages and every saved capture.
  // scan, monitor, monitor_line, load and sweep; the reading tools never.
  bool holds_line(std::string_view name) const override;
  // The reading tools over the captures and the runs' markers; not
  // desk_mode (a GDTF folder within the reading budget) nor history (the
  // model files and every visit). Those over the captures only once the
  // store has been listed: its first listing reads every file, however many.
  bool quick(std::string_view name) const override;
  // Besides: a tool it has not (answered "tool not found"), and a `history`
  // whose uid is no UID, are refused at once.
  bool quick_call(std::string_view name, const nlohmann::json& arguments) const override;
  // Once the store has been listed, as the reading tools over it.
  bool quick_resource_list() const override;
  Result<std::string, protocol::RpcError> list_resources() const override;
  Result<std::string, protocol::RpcError> read_resource(std::string_view uri) const override;
  Result<std::string, protocol::RpcError> call_tool(std::string_view name,
                                                    const nlohmann::json& arguments,
                                                    protocol::CallContext& context) override;

  // The descriptor of an offered tool.
  std::optional<ToolDescriptor> get_tool(std::string_view name) const;
  // The offered tools' names, sorted.
  std::vector<std::string> tool_names() const;

  Result<Hold, std::string> holding(const protocol::CallContext& context) const;

  // Handlers of the live tools (live_tools.cpp): each refuses without a
  // line, chooses the line for `universe`, parses its UIDs, asks the
  // technician first (`load`, `sweep`), registers in Drives and runs the line
  // on a thread of its own, which ends the registration when the line returns.
  Result<ScanResult, std::string> scan(ScanParams params, const protocol::CallContext& context) const;
  Result<MonitorResult, std::string> monitor(const MonitorParams& params,
                                             const protocol::CallContext& context) const;
  Result<MonitorLineResult, std::string> monitor_line(const MonitorLineParams& params,
                                                     const protocol::CallContext& context) const;
  Result<LoadResult, std::string> load(const LoadParams& params,
                                       const protocol::CallContext& context) const;
  Result<SweepResult, std::string> sweep(const SweepParams& params,
                                         const protocol::CallContext& context) const;
  // Puts `question` to the technician when the client declared form
  // elicitation, waiting up to 120 s on the server's clock: none to go on
  // (a yes, or a client that cannot be asked), else the refusal, naming
  // `nothing` ("driven" or "changed") as what was left alone.
  std::optional<std::string> consent(const protocol::CallContext& context, std::string question,
                                     std::string_view nothing) const;

  // Handlers of the reading tools.
  InterruptedList interrupted() const;
  // The `interrupted` tool's result text: while the markers are as they
  // were and no task names a file (whose name the captures store gives
  // afresh), the text written last time.
  Result<std::string, protocol::RpcError> interrupted_result() const;
  Result<SnapshotList, std::string> list_snapshots(const ListSnapshotsParams& params) const;
  // The list_snapshots tool result, written row by row as the snapshots are
  // read: the same text as the result of the record list_snapshots gives,
  // without holding the rows, or their values, all at once.
  Result<std::string, protocol::RpcError> list_snapshots_result(
      const ListSnapshotsParams& params) const;
  Result<findings::snapshot::DiagnosticSnapshot, std::string> read_snapshot(
      const ReadSnapshotParams& params) const;
  Result<SessionList, std::string> list_sessions(const ListSessionsParams& params) const;
  Result<SessionReport, std::string> session_summary(const SessionSummaryParams& params) const;
  Result<History, std::string> history(const HistoryParams& params) const;
  Result<findings::compare::Comparison, std::string> compare(const CompareParams& params) const;
  Result<DeskModeResult, std::string> desk_mode(const DeskModeParams& params) const;
  Result<TemplateList, std::string> templates(const TemplatesParams& params) const;

  // A unit's snapshots, newest first: from a listing of the store made
  // now, or from `listed` (Store::all's, which a caller has made already).
  std::vector<captures::Loaded<findings::snapshot::DiagnosticSnapshot>> snapshots_of(
      const rdm::Uid& uid) const;
  std::vector<captures::Loaded<findings::snapshot::DiagnosticSnapshot>> snapshots_of(
      const rdm::Uid& uid, const std::vector<captures::Listed>& listed) const;
  // The snapshot a capture reference names: a UID (that unit's newest), or
  // what Store::open takes; otherwise the sentence saying why not.
  Result<captures::Loaded<findings::snapshot::DiagnosticSnapshot>, std::string> resolve_snapshot(
      std::string_view reference) const;

  const Setup& setup() const { return setup_; }

 private:
  struct Route {
    ToolDescriptor descriptor;
    std::function<Result<std::string, protocol::RpcError>(
        const BenchServer&, const nlohmann::json& arguments, protocol::CallContext&)>
        call;
  };
  void withdraw(std::string_view name);
  // The tools-list answer of the offered tools, sorted by name.
  std::string write_tool_list() const;
  // The routes of the five live tools, in the router's order.
  static std::vector<Route> live_routes();

  // Each row list_snapshots lists, in the store's order, handed to `row`;
  // the error text of a `uid` that is not one.
  std::optional<std::string> each_snapshot_listing(
      const ListSnapshotsParams& params, const std::function<void(SnapshotListing&&)>& row) const;

  // The markers folder's runs, through the scan for it.
  std::shared_ptr<const std::vector<state::running::Interrupted>> interrupted_runs() const;
  InterruptedList interrupted_of(const std::vector<state::running::Interrupted>& runs) const;

  Setup setup_;
  std::vector<Route> routes_;  // in registration order
  mutable std::mutex interrupted_mutex_;
  mutable std::shared_ptr<state::running::InterruptedScan> scan_;
  // The markers folder when Setup names none, found on the first call.
  mutable std::optional<std::optional<std::filesystem::path>> default_running_dir_;
  mutable std::shared_ptr<const std::vector<state::running::Interrupted>> answered_runs_;
  mutable std::string answered_;
  std::shared_ptr<const std::string> tool_list_;
};

// One row of `list_sessions` (and of a history's sessions) for a monitor
// session capture.
SessionListing session_listing(const std::string& name, const captures::Session& session);
// One row of `templates`.
TemplateListing template_listing(const captures::Capture& capture,
                                 const tasks::template_::SettingsTemplate& t);

// The refusal of a reference that names no capture: "{reference}: not a
// capture in the captures folder — ...", the reference as written.
std::string not_a_capture(std::string_view reference);

// A UID argument: white space trimmed from both ends, either letter case;
// otherwise "{the argument, quoted} is not an RDM UID (MMMM:DDDDDDDD)".
Result<rdm::Uid, std::string> parse_uid(std::string_view text);

// The arguments of a call decoded into parameter record P: null is {}; the
// toolkit's value reader in its arguments mode (null named "unit value").
protocol::RpcError decoding_error(const json::Error& error);
template <class P>
Result<P, protocol::RpcError> decode_arguments(const nlohmann::json& arguments) {
  const nlohmann::json& args = arguments.is_null() ? nlohmann::json::object() : arguments;
  auto decoded = json::from_value<P>(args, json::ValueMode::Arguments);
  if (!decoded) return err(decoding_error(decoded.error()));
  return std::move(decoded).value();
}

// The tool result of a handler's answer: the record written once as a value,
// carried as structured content and as its compact text; an error text as
// the one text item with isError true.
Result<std::string, protocol::RpcError> tool_result(const nlohmann::json& value);
// The same from the value's compact text (keys in byte order).
Result<std::string, protocol::RpcError> tool_result_text(const std::string& text);
Result<std::string, protocol::RpcError> tool_error(const std::string& text);
// A record the writer refuses (a path that is not UTF-8) is -32603 "Failed
// to serialize structured content: {}" and nothing of it is sent.
protocol::RpcError serializing_error(const json::Error& error);
template <class R>
Result<std::string, protocol::RpcError> tool_result_of(const R& record) {
  auto value = json::to_value_checked(record);
  if (!value) return err(serializing_error(value.error()));
  return tool_result(*value);
}
template <class R>
Result<std::string, protocol::RpcError> tool_result_of(const Result<R, std::string>& answer) {
  if (!answer) return tool_error(answer.error());
  return tool_result_of<R>(*answer);
}

}  // namespace veltrix::mcp::server
