/*
 * Plays the client of a line inside a test: the methods add their name to `calls`, then answer
 * from fields and functions the test has set, or hand back a future the test answers later. Hooks
 * are kept by call name; answer() and refuse() install them, and answer_with() runs one at once or
 * some event loop turns later. Snapshot requests wait in `snapshots_asked` until
 * SnapshotAsked::complete() files and delivers one, or fail_open() fails what was asked.
 */
#include "veltrix/testing/qt/fake_line_client.hpp"

#include <QtCore/QTimer>

namespace veltrix::testing {

// Files the snapshot in the cache before answering, so whoever continues on the future already
// finds it there. The move comes last because the store still reads the snapshot and its uid; a
// null snapshot is not allowed.
void FakeLineClient::SnapshotAsked::complete(Snapshot snapshot, std::optional<std::string> not_filed) {
  cache->store(snapshot->uid, snapshot, std::move(not_filed));
  result.complete(std::move(snapshot));
}

FakeLineClient::FakeLineClient(std::shared_ptr<client::SnapshotCache> snapshots)
    : snapshots_(std::move(snapshots)),
      wire_log_(std::make_shared<session::WireLog>(
          state::wire::Tape(state::wire::WireHeader{}))) {}

std::vector<std::string> FakeLineClient::release_line() {
  calls.push_back("release_line");
  return released;
}

// Keeps the units that are not chosen, so choosing one removes it from `left_alone`. Repeating a
// uid changes nothing further.
void FakeLineClient::set_chosen(const std::vector<std::string>& uids, bool chosen) {
  calls.push_back("set_chosen");
  for (const auto& uid : uids) {
    if (chosen) {
      left_alone.erase(uid);
    } else {
      left_alone.insert(uid);
    }
  }
}

void FakeLineClient::check_widget() {
  calls.push_back("check_widget");
  // The call is already noted by now, so a test sees it even when the check throws.
  if (widget_failure) throw *widget_failure;
}

std::shared_ptr<session::WireLog> FakeLineClient::keep_wire_log() {
  calls.push_back("keep_wire_log");
  return wire_log_;
}

std::optional<std::string> FakeLineClient::label_note(std::uint16_t manufacturer_id,
                                                      std::uint16_t model_id) {
  calls.push_back("label_note");
  auto found = label_notes.find({manufacturer_id, model_id});
  if (found == label_notes.end()) return std::nullopt;
  return found->second;
}

tasks::edit::plan::CheckedPlan FakeLineClient::plan_check(
    const std::vector<tasks::edit::plan::LineUnit>& line,
    const tasks::edit::plan::Plan& plan) {
  calls.push_back("plan_check");
  // With no `checking` function set, the result is a default-built CheckedPlan.
  return checking ? checking(line, plan) : tasks::edit::plan::CheckedPlan{};
}

tasks::edit::plan::Plan FakeLineClient::plan_reflow(
    const std::vector<tasks::edit::plan::LineUnit>& line,
    const tasks::edit::plan::Plan& plan, const std::string& uid, std::int64_t personality) {
  calls.push_back("plan_reflow");
  // With no `reflowing` function set, the plan comes back unchanged.
  return reflowing ? reflowing(line, plan, uid, personality) : plan;
}

namespace {

// Runs `then` once the event loop has turned `turns` more times.
void after_turns(int turns, std::function<void()> then) {
  if (turns <= 0) {
    then();
    return;
  }
  // Each zero timer fires from the event loop and not from this call, so 2 turns mean two timers
  // one after the other, the second running `then`.
  QTimer::singleShot(0, [turns, then = std::move(then)]() mutable {
    after_turns(turns - 1, std::move(then));
  });
}

}  // namespace

void FakeLineClient::answer_with(const std::function<void(Asked&)>& hook, Asked& call) {
  if (late_by <= 0) {
    hook(call);
    return;
  }
  // The call's copy shares its result: answering it answers the caller.
  after_turns(late_by, [hook, call]() mutable { hook(call); });
}

// Fits only calls whose result is void, since the hook completes a Pending of void. A hook already
// set under the name is replaced.
void FakeLineClient::answer(const std::string& name) {
  hooks[name] = [](Asked& call) { call.pending<void>().complete(); };
}

void FakeLineClient::refuse(const std::string& name, const client::ClientError& error) {
  hooks[name] = [error](Asked& call) { call.fail(error); };
}

// Searches from the newest call back, and points at the entry in `asked` itself, not at a copy;
// null when the name was not asked.
FakeLineClient::Asked* FakeLineClient::last(const std::string& name) {
  for (auto it = asked.rbegin(); it != asked.rend(); ++it) {
    if (it->name == name) return &*it;
  }
  return nullptr;
}

void FakeLineClient::refuse_knowledge() {
  for (const char* call : {"quirks", "profile_slots", "gdtf_match", "export_pids"})
    refuse(call, client::ClientError("nothing known"));
}

// The sizes are read again on each pass, so calls asked while others are failing are failed too.
void FakeLineClient::fail_open(const std::string& why) {
  const client::ClientError error(why);
  // By index, on copies: failing a call may ask another, which grows the lists.
  for (std::size_t i = 0; i < asked.size(); ++i) {
    auto fail = asked[i].fail;
    fail(error);
  }
  for (std::size_t i = 0; i < snapshots_asked.size(); ++i) {
    auto read = snapshots_asked[i];
    read.fail(error);
  }
}

QFuture<findings::line::LineFindingsEdit> FakeLineClient::line_findings_edit(
    const std::vector<std::string>& uids, std::uint64_t held) {
  // A hook set for this name takes the call over. Without one the edit is built from what
  // line_findings() answers for the same uids, and `held` plays no part.
  if (hooks.contains("line_findings_edit"))
    return queued<findings::line::LineFindingsEdit>("line_findings_edit", uids, held);
  return line_findings(uids).then([](std::vector<findings::line::LineFinding> found) {
    return findings::line::LineFindingsEdit{0, 0, std::move(found), {}};
  });
}

QFuture<FakeLineClient::Snapshot> FakeLineClient::snapshot(const std::string& uid) {
  return snapshot(uid, client::ReadAhead{});
}

QFuture<FakeLineClient::Snapshot> FakeLineClient::snapshot(const std::string& uid, client::ReadAhead ahead) {
  calls.push_back("snapshot");
  // The entry carries the cache along, so that complete() can file the snapshot without the
  // client. The future stays open until the test completes or fails the entry.
  snapshots_asked.push_back({uid, Pending<Snapshot>(), snapshots_, std::move(ahead)});
  return snapshots_asked.back().result.future();
}

}  // namespace veltrix::testing
