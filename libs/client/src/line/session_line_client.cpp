#include "veltrix/client/line/session_line_client.hpp"

#include "veltrix/session/error.hpp"

namespace veltrix::client {

std::shared_ptr<SessionLineClient> SessionLineClient::open(const std::string& port) {
  return std::make_shared<SessionLineClient>(
      converting_errors([&] { return session::Session::open(port); }),
      std::make_shared<SnapshotCache>());
}

std::shared_ptr<SessionLineClient> SessionLineClient::simulated() {
  return std::make_shared<SessionLineClient>(session::Session::simulated(),
                                             std::make_shared<SnapshotCache>());
}

std::shared_ptr<SessionLineClient> SessionLineClient::replayed(
    const std::vector<std::string>& logs) {
  return std::make_shared<SessionLineClient>(
      converting_errors([&] { return session::Session::replayed(logs); }),
      std::make_shared<SnapshotCache>());
}

SessionLineClient::SessionLineClient(std::shared_ptr<session::Session> session,
                                     std::shared_ptr<SnapshotCache> snapshots)
    : session_(std::move(session)), snapshots_(std::move(snapshots)) {}

SessionLineClient::~SessionLineClient() = default;

void SessionLineClient::stop_discovery() {
  session_->stop_discovery();
}
void SessionLineClient::cancel_snapshot() {
  session_->cancel_snapshot();
}
void SessionLineClient::cancel_sweep() {
  session_->cancel_sweep();
}
void SessionLineClient::cancel_plan() {
  session_->cancel_plan();
}
void SessionLineClient::cancel_poll() {
  session_->cancel_poll();
}
void SessionLineClient::cancel_agent_drive() {
  session_->cancel_agent_drive();
}
std::vector<std::string> SessionLineClient::release_line() {
  return session_->release_line();
}

std::optional<session::DiscoverProgress> SessionLineClient::discovery_progress() {
  return session_->discovery_progress();
}

std::optional<diagnostics::sweep::SweepProgress> SessionLineClient::sweep_progress() {
  return session_->sweep_progress();
}

std::optional<session::PlanProgress> SessionLineClient::plan_progress() {
  return session_->plan_progress();
}

std::optional<diagnostics::edit::plan::Plan> SessionLineClient::plan_put_back() {
  return session_->plan_put_back();
}

bool SessionLineClient::agent_drive_active() {
  return session_->agent_drive_active();
}

std::optional<rdm::PortAddress> SessionLineClient::universe() {
  return session_->universe();
}

bool SessionLineClient::is_chosen(const std::string& uid) {
  try {
    return session_->is_chosen(session::parse_uid(uid));
  } catch (...) {
    return true;  // the engine cannot tell: the unit counts as chosen
  }
}

void SessionLineClient::set_chosen(const std::vector<std::string>& uids, bool chosen) {
  converting_errors([&] {
    std::vector<rdm::Uid> parsed;
    parsed.reserve(uids.size());
    for (const auto& uid : uids) parsed.push_back(session::parse_uid(uid));
    session_->set_chosen(parsed, chosen);
  });
}

void SessionLineClient::check_widget() {
  converting_errors([&] { session_->check_widget(); });
}

std::shared_ptr<session::WireLog> SessionLineClient::keep_wire_log() {
  return session_->wire_log();
}

QFuture<SnapshotCache::Snapshot> SessionLineClient::snapshot(const std::string& uid) {
  return post([uid, cache = snapshots_](session::Session& line) {
    rdm::Uid unit = session::parse_uid(uid);
    SnapshotCache::Snapshot read = line.snapshot(unit);
    cache->store(unit, read);
    return read;
  });
}

}  // namespace veltrix::client
