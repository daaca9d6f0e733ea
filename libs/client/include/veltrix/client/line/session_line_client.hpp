#pragma once
// SessionLineClient: the LineClient of one engine Session, with its own
// serial executor and a snapshot cache of its own or shared with the other
// lines of its rig. Every queued operation is one typed session call posted
// with `post`: the call runs on the executor, its result completes the
// future, and anything it throws arrives as a ClientError.
//
//   auto line = SessionLineClient::simulated();
//   QFuture<std::vector<rdm::Uid>> found = line->post([](session::Session& s) { return
//   s.discover(); });

#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "veltrix/client/line/line_client.hpp"
#include "veltrix/client/line/serial_executor.hpp"
#include "veltrix/session/session.hpp"

namespace veltrix::client {

class SessionLineClient final : public LineClient {
 public:
  // The widget on a serial port; blocks while the widget is queried, so the
  // model calls it off the GUI thread. Fails with the widget's ClientError.
  static std::shared_ptr<SessionLineClient> open(const std::string& port);
  // The simulated bench; never fails.
  static std::shared_ptr<SessionLineClient> simulated();
  // Recorded wire logs played back; fails with the engine's ClientError.
  static std::shared_ptr<SessionLineClient> replayed(const std::vector<std::string>& logs);
  // A line that already exists (a rig's universe) with the cache it shares.
  SessionLineClient(std::shared_ptr<session::Session> session,
                    std::shared_ptr<SnapshotCache> snapshots);
  ~SessionLineClient() override;

  // Posts `call(session)` on the line's executor.
  template <class F>
  auto post(F call) -> QFuture<std::invoke_result_t<F&, session::Session&>> {
    using T = std::invoke_result_t<F&, session::Session&>;
    return executor_.submit<T>(
        [session = session_, call = std::move(call)]() mutable -> T { return call(*session); });
  }

  void stop_discovery() override;
  void cancel_snapshot() override;
  void cancel_sweep() override;
  void cancel_plan() override;
  void cancel_poll() override;
  void cancel_agent_drive() override;
  std::vector<std::string> release_line() override;
  std::optional<session::DiscoverProgress> discovery_progress() override;
  std::optional<diagnostics::sweep::SweepProgress> sweep_progress() override;
  std::optional<session::PlanProgress> plan_progress() override;
  std::optional<diagnostics::edit::plan::Plan> plan_put_back() override;
  bool agent_drive_active() override;
  std::optional<rdm::PortAddress> universe() override;
  bool is_chosen(const std::string& uid) override;
  void set_chosen(const std::vector<std::string>& uids, bool chosen) override;
  void check_widget() override;
  std::shared_ptr<session::WireLog> keep_wire_log() override;

  QFuture<SnapshotCache::Snapshot> snapshot(const std::string& uid) override;

  const std::shared_ptr<SnapshotCache>& snapshots() const override { return snapshots_; }
  const std::shared_ptr<session::Session>& session() const { return session_; }

 private:
  std::shared_ptr<session::Session> session_;
  std::shared_ptr<SnapshotCache> snapshots_;
  SerialExecutor executor_;  // last: jobs holding the session end before the rest goes
};

}  // namespace veltrix::client
