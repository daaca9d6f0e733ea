/*
 * Answers the tool calls of the bench's MCP server from a table of routes, each a descriptor with
 * its handler. The constructor fills in missing parts of the setup, collects the routes, withdraws
 * the live tools the line cannot serve and only then fixes the tool-list text, so listing, lookup
 * and calling agree on what is offered. call_tool() finds the route and runs it under a guard that
 * lets reading of captures stop early, while holding() gives work on the line a similar stop test.
 * Interrupted runs come from a scan shared by folder, with its cached state behind
 * interrupted_mutex_. The free functions at the end shape answers and errors as JSON text.
 */
#include "veltrix/mcp/server/bench_server.hpp"

#include <algorithm>
#include <functional>
#include <map>
#include <mutex>

#include "instructions.hpp"
#include "route_call.hpp"
#include "veltrix/core/utf8.hpp"
#include "veltrix/json/quoted.hpp"
#include "veltrix/mcp/captures/reading_stop.hpp"
#include "veltrix/mcp/protocol/session.hpp"
#include "veltrix/knowledge/gdtf/library.hpp"
#include "veltrix/state/running/interrupted.hpp"
#include "veltrix/state/running/marker.hpp"
#include "veltrix/json/value_reader.hpp"
#include "veltrix/mcp/http/server.hpp"

namespace veltrix::mcp::server {

namespace running = state::running;

namespace {

// The tools-list answer of one set of offered tools, written the first time
// any tool server of the process offers that set and served as the same text
// ever after: the descriptors never change while the program runs, and
// writing their schemas (some 300 KB) takes milliseconds. At most a few sets
// exist (with or without the live tools a line can serve).
std::shared_ptr<const std::string> written_once(const std::string& names,
                                                const std::function<std::string()>& write) {
  // Held while write() runs, so servers starting together with the same tools write the text once
  // and the others wait for it. write() must therefore never come back into written_once(), as the
  // mutex is not recursive.
  static std::mutex mutex;
  static std::map<std::string, std::shared_ptr<const std::string>> written;
  std::lock_guard lock(mutex);
  // A new key starts as a null pointer. If write() throws, it stays null and the next caller tries
  // again.
  auto& text = written[names];
  if (!text) text = std::make_shared<const std::string>(write());
  return text;
}

// The scan of a markers folder every server of the process reads through.
std::shared_ptr<running::InterruptedScan> shared_scan(const std::filesystem::path& folder) {
  static std::mutex mutex;
  // Weak pointers, so the map does not keep a scan alive: it goes when the last server holding it
  // does.
  static std::map<std::filesystem::path, std::weak_ptr<running::InterruptedScan>> scans;
  std::lock_guard lock(mutex);
  // Must come before the lookup below. A freshly inserted empty weak pointer counts as expired
  // too, so sweeping after `scans[folder]` would erase that entry and leave `weak` dangling.
  std::erase_if(scans, [](const auto& entry) { return entry.second.expired(); });
  auto& weak = scans[folder];
  // lock() tests and takes a share in one step, so the scan cannot disappear between the check and
  // its use.
  auto scan = weak.lock();
  if (!scan) {
    scan = std::make_shared<running::InterruptedScan>(folder);
    weak = scan;
  }
  return scan;
}

}  // namespace

BenchServer::BenchServer(Setup setup) : setup_(std::move(setup)) {
  if (!setup_.drives) setup_.drives = drives::Drives::make();
  // With neither captures nor a store given this stays null, which interrupted_of() checks before
  // asking for a capture name.
  if (!setup_.captures) setup_.captures = setup_.store;
  if (!setup_.clock) setup_.clock = std::make_shared<rdm::SystemClock>();
  // Every tool whose handler exists, in the order of the full router.
  routes_ = live_routes();
  routes_.push_back(
      {list_snapshots_tool_attr(),
       [](const BenchServer& server, const nlohmann::json& arguments, protocol::CallContext&)
           -> Result<std::string, protocol::RpcError> {
         // list_snapshots_result() gives the finished answer itself, so this route decodes its own
         // arguments and returns a decoding failure before calling it.
         auto params = decode_arguments<ListSnapshotsParams>(arguments);
         if (!params) return err(params.error());
         return server.list_snapshots_result(*params);
       }});
  routes_.push_back(
      {list_sessions_tool_attr(), call_of<ListSessionsParams>(&BenchServer::list_sessions)});
  routes_.push_back({interrupted_tool_attr(),
                     [](const BenchServer& server, const nlohmann::json&, protocol::CallContext&) {
                       return server.interrupted_result();
                     }});
  routes_.push_back({templates_tool_attr(), call_of<TemplatesParams>(&BenchServer::templates)});
  routes_.push_back(
      {read_snapshot_tool_attr(), call_of<ReadSnapshotParams>(&BenchServer::read_snapshot)});
  routes_.push_back(
      {session_summary_tool_attr(), call_of<SessionSummaryParams>(&BenchServer::session_summary)});
  routes_.push_back({compare_tool_attr(), call_of<CompareParams>(&BenchServer::compare)});
  routes_.push_back({history_tool_attr(), call_of<HistoryParams>(&BenchServer::history)});
  routes_.push_back({desk_mode_tool_attr(), call_of<DeskModeParams>(&BenchServer::desk_mode)});
  // Without a line all five live tools go. With one, `scan` stays, the two monitor tools need
  // can_monitor(), and `load` and `sweep` need can_drive(): a line that can monitor but not drive
  // keeps `scan`, `monitor` and `monitor_line`. A withdrawn tool leaves routes_ itself, so calling
  // it gives the same `tool not found` as a name that never existed.
  if (!setup_.line) {
    for (const char* name : {"scan", "monitor", "monitor_line", "load", "sweep"}) withdraw(name);
  } else {
    if (!setup_.line->can_monitor()) {
      withdraw("monitor");
      withdraw("monitor_line");
    }
    if (!setup_.line->can_drive()) {
      withdraw("load");
      withdraw("sweep");
    }
  }
  // The key for written_once(), taken after the withdrawals so that it names what is really
  // offered. tool_names() sorts, so the order of the routes does not make a second key; `compare`
  // and `history` alone would give `compare history ` with its trailing space.
  std::string names;
  for (const std::string& name : tool_names()) names += name + ' ';
  // Capturing `this` is fine here because the function is called before written_once() returns, or
  // not at all.
  tool_list_ = written_once(names, [this] { return write_tool_list(); });
}

void BenchServer::withdraw(std::string_view name) {
  std::erase_if(routes_, [&](const Route& r) { return r.descriptor.name == name; });
}

nlohmann::json BenchServer::server_info() const {
  // An empty object still declares the capability; it only leaves out optional features such as
  // listChanged.
  return {{"capabilities",
           {{"resources", nlohmann::json::object()}, {"tools", nlohmann::json::object()}}},
          {"serverInfo", {{"name", "veltrix"}, {"version", "0.14.0"}}},
          {"instructions", std::string(instructions())}};
}

std::vector<std::string> BenchServer::tool_names() const {
  std::vector<std::string> names;
  for (const Route& r : routes_) names.emplace_back(r.descriptor.name);
  std::sort(names.begin(), names.end());
  return names;
}

std::optional<ToolDescriptor> BenchServer::get_tool(std::string_view name) const {
  for (const Route& r : routes_)
    if (r.descriptor.name == name) return r.descriptor;
  return std::nullopt;
}

std::string BenchServer::write_tool_list() const {
  // Sorts pointers, so routes_ keeps its own order and no descriptor is copied. The order matches
  // tool_names().
  std::vector<const Route*> sorted;
  for (const Route& r : routes_) sorted.push_back(&r);
  std::sort(sorted.begin(), sorted.end(),
            [](const Route* a, const Route* b) { return a->descriptor.name < b->descriptor.name; });
  // Joined from each descriptor's ready text, with a comma before each item but the first; no
  // routes at all would give an empty `tools` array.
  std::string out = R"({"tools":[)";
  for (std::size_t i = 0; i < sorted.size(); ++i) {
    if (i) out += ',';
    out += sorted[i]->descriptor.to_text();
  }
  out += "]}";
  return out;
}

// The constructor always sets tool_list_, so there is no null to test. The caller gets its own
// copy of the shared text.
std::string BenchServer::list_tools() const { return *tool_list_; }

bool BenchServer::holds_line(std::string_view name) const {
  // The same five names the constructor withdraws when there is no line; a new live tool has to be
  // added in both places. It goes by name alone and does not ask whether the tool is offered.
  return name == "scan" || name == "monitor" || name == "monitor_line" || name == "load" ||
         name == "sweep";
}

bool BenchServer::quick(std::string_view name) const {
  if (name == "interrupted") return true;
  // These read the captures, so they count as quick only when there is no store or the store
  // reports itself listed. `history` is left out on purpose of its cost; quick_call() looks at its
  // arguments instead.
  const bool reads_captures = name == "list_snapshots" || name == "list_sessions" ||
                              name == "read_snapshot" || name == "session_summary" ||
                              name == "compare" || name == "templates";
  return reads_captures && quick_resource_list();
}

bool BenchServer::quick_call(std::string_view name, const nlohmann::json& arguments) const {
  if (quick(name)) return true;
  // A name without a route is only refused by call_tool(), so it is quick, withdrawn tools
  // included.
  if (std::none_of(routes_.begin(), routes_.end(),
                   [&](const Route& r) { return r.descriptor.name == name; }))
    return true;
  if (name == "history") {
    // Its refusal needs nothing read; its work reads every visit.
    const auto params = decode_arguments<HistoryParams>(arguments);
    // Quick exactly when the call will be refused: arguments that do not decode, or a `uid` such
    // as `abc` that parse_uid() rejects. A valid UID means real work, so false.
    return !params || !parse_uid(params->uid);
  }
  return false;
}

bool BenchServer::quick_resource_list() const { return !setup_.store || setup_.store->listed(); }

Result<std::string, protocol::RpcError> BenchServer::call_tool(std::string_view name,
                                                               const nlohmann::json& arguments,
                                                               protocol::CallContext& context) {
  for (const Route& r : routes_) {
    if (r.descriptor.name != name) continue;
    // What the call reads of the captures stops between two files once the
    // call is cancelled (a stop that has waited its limit cancels it) or
    // its requester has gone.
    std::shared_ptr<const http::HangUp> hang_up;
    using SharedRequest = std::shared_ptr<const http::Request>;
    // The pointer form of any_cast gives null, not an exception, when there is no HTTP request or
    // the value has another type. The stored type must be exactly this shared pointer to const;
    // the second test covers a stored null pointer.
    if (const auto* request = std::any_cast<SharedRequest>(&context.http_request);
        request && *request)
      hang_up = (*request)->hang_up;
    // Stays in scope until the handler has returned. The test owns its token and flag, so it does
    // not depend on `context` for them.
    captures::ReadingStop during([token = context.token, hang_up = std::move(hang_up)] {
      return token.cancelled() || (hang_up && hang_up->gone.load(std::memory_order_acquire));
    });
    try {
      // A handler's own errors come back through the Result. Only captures::Stopped is caught
      // here; other exceptions go on to the caller.
      return r.call(*this, arguments, context);
    } catch (const captures::Stopped&) {
      return err(protocol::RpcError{protocol::kInternalError, protocol::kStoppedBeforeTheEnd});
    }
  }
  return err(protocol::RpcError{protocol::kInvalidParams, "tool not found"});
}

Result<Hold, std::string> BenchServer::holding(const protocol::CallContext& context) const {
  // Asked first, so a server that is stopping refuses before any work on the line begins. The
  // result moves into the Hold and lives as long as it does.
  auto running = setup_.drives->begin();
  if (!running)
    return err("the bench's assistant server is stopping, so nothing new is started on the line");
  // Over stdio there is no requester to hang up; over HTTP the request head
  // brings its flag.
  std::shared_ptr<const http::HangUp> hang_up;
  using SharedRequest = std::shared_ptr<const http::Request>;
  if (const auto* request = std::any_cast<SharedRequest>(&context.http_request);
      request && *request)
    hang_up = (*request)->hang_up;
  return Hold{std::move(*running),
              [token = context.token, drives = setup_.drives, hang_up = std::move(hang_up)] {
                return token.cancelled() || drives->stopping() ||
                       (hang_up && hang_up->gone.load(std::memory_order_acquire));
              }};
}

std::shared_ptr<const std::vector<running::Interrupted>> BenchServer::interrupted_runs() const {
  // Sources in order: a scan given in the setup, the setup's folder, then the default folder. With
  // none of them the answer is null, which callers treat as no runs.
  std::shared_ptr<running::InterruptedScan> scan = setup_.interrupted_scan;
  if (!scan) {
    // No copy of the folder's path on each call: the default, once set, stays.
    const std::filesystem::path* dir = setup_.running_dir ? &*setup_.running_dir : nullptr;
    if (!dir) {
      // Built from the environment once per server, not on every call.
      std::lock_guard lock(interrupted_mutex_);
      // Two layers of optional: the outer says the lookup was made, the inner whether it found a
      // folder. A lookup that found nothing is remembered as well and not repeated.
      if (!default_running_dir_) default_running_dir_ = running::default_dir();
      if (*default_running_dir_) dir = &**default_running_dir_;
    }
    if (!dir) return nullptr;
    {
      std::lock_guard lock(interrupted_mutex_);
      if (scan_ && scan_->folder() == *dir) scan = scan_;
    }
    if (!scan) {
      // Called without interrupted_mutex_ held. Two threads may both get here, but shared_scan()
      // gives both the same object for one folder, so storing it twice changes nothing. Keeping it
      // in scan_ is what holds the shared entry alive between calls.
      scan = shared_scan(*dir);
      std::lock_guard lock(interrupted_mutex_);
      scan_ = scan;
    }
  }
  return scan->runs();
}

InterruptedList BenchServer::interrupted_of(const std::vector<running::Interrupted>& runs) const {
  InterruptedList out;
  for (const running::Interrupted& found : runs) {
    InterruptedRun run;
    run.pid = found.run.pid;
    run.program = found.run.program;
    run.started_at_unix_ms = found.run.started_at_unix_ms;
    for (const running::Task& t : found.run.tasks) {
      InterruptedTask task;
      task.id = t.id;
      task.kind = t.kind;
      task.uid = t.uid;
      task.port = t.port;
      task.simulated = t.simulated;
      task.holds_output = t.holds_output;
      task.started_at_unix_ms = t.started_at_unix_ms;
      if (t.file) {
        const std::filesystem::path file(*t.file);
        std::optional<std::string> name;
        if (setup_.captures) name = setup_.captures->capture_name(file);
        // A file the captures can name goes by that name; any other file, or a server without
        // captures, falls back to its path as captures::tilde() gives it.
        task.file = name ? *name : captures::tilde(file);
      }
      run.tasks.push_back(std::move(task));
    }
    out.runs.push_back(std::move(run));
  }
  return out;
}

InterruptedList BenchServer::interrupted() const {
  const auto runs = interrupted_runs();
  if (!runs) return {};
  return interrupted_of(*runs);
}

Result<std::string, protocol::RpcError> BenchServer::interrupted_result() const {
  static const std::vector<running::Interrupted> kNone;
  const auto runs = interrupted_runs();
  // An answer that names files is not cached: those names also depend on what capture_name() says
  // at the time, so the same runs need not give the same text.
  const bool names_files = runs && std::any_of(runs->begin(), runs->end(), [](const auto& r) {
    return std::any_of(r.run.tasks.begin(), r.run.tasks.end(),
                       [](const running::Task& t) { return t.file.has_value(); });
  });
  {
    std::lock_guard lock(interrupted_mutex_);
    // Comparing pointers is enough, because answered_runs_ keeps the old vector alive and its
    // address cannot be reused for a newer one. The test for empty text matters on the first call:
    // with no folder `runs` is null and equals the unset answered_runs_, which would otherwise
    // return an empty answer.
    if (!names_files && !answered_.empty() && answered_runs_ == runs) return answered_;
  }
  // Built outside the lock, so a slow answer does not block others; two calls may build it at
  // once, and each stores its runs and text together.
  auto text = tool_result_of<InterruptedList>(interrupted_of(runs ? *runs : kNone));
  if (text && !names_files) {
    std::lock_guard lock(interrupted_mutex_);
    answered_runs_ = runs;
    answered_ = *text;
  }
  return text;
}

Result<rdm::Uid, std::string> parse_uid(std::string_view text) {
  auto uid = rdm::Uid::parse(core::utf8::trim_white_space(text));
  // Quotes the text as it was given, before trimming, so stray characters show in the message.
  if (!uid) return err(json::debug_quoted(text) + " is not an RDM UID (MMMM:DDDDDDDD)");
  return *uid;
}

protocol::RpcError decoding_error(const json::Error& error) {
  return {protocol::kInvalidParams, "failed to deserialize parameters: " + error.sentence()};
}

Result<std::string, protocol::RpcError> tool_result(const nlohmann::json& value) {
  return tool_result_text(json::write(value));
}

// `text` must already be valid JSON, since it goes in twice: once quoted as a string and once as
// it stands. For {"a":1} the content item holds "{\"a\":1}" and structuredContent holds {"a":1}.
Result<std::string, protocol::RpcError> tool_result_text(const std::string& text) {
  // The text item's keys in byte order, as a written value has them.
  constexpr std::string_view kHead = R"({"content":[{"text":)";
  constexpr std::string_view kMiddle = R"(,"type":"text"}],"isError":false,"structuredContent":)";
  // Room for the text quoted with every byte escaped once at most: a large
  // answer is written in place, and the room it leaves is never touched.
  std::string out;
  // For 1000 bytes of text this reserves 2000 + 2 for the quoted copy with its quotes, 1000 for
  // the plain copy and 1 for the closing brace, besides the two fixed parts. Control characters
  // written as six-byte escapes can need more; the string then simply grows.
  out.reserve(kHead.size() + 2 * text.size() + 2 + kMiddle.size() + text.size() + 1);
  out += kHead;
  json::append_quoted(out, text);
  out += kMiddle;
  out += text;
  out += '}';
  return out;
}

protocol::RpcError serializing_error(const json::Error& error) {
  return {protocol::kInternalError, "Failed to serialize structured content: " + error.sentence()};
}

// For a tool that ran and failed: the call itself succeeds and the result carries isError, where
// an RpcError would fail the request. The message is escaped by json::write(), and there is no
// structuredContent.
Result<std::string, protocol::RpcError> tool_error(const std::string& text) {
  nlohmann::json item = {{"type", "text"}, {"text", text}};
  return R"({"content":[)" + json::write(item) + R"(],"isError":true})";
}

}  // namespace veltrix::mcp::server
