#pragma once
// FakeLineClient: a line client whose answers the test decides. The at-once
// calls answer from its fields and note their names in `calls`; every
// queued call stays pending until the test completes or fails it, so a test
// can interleave the model's actions exactly.
//
//   auto line = std::make_shared<testing::FakeLineClient>();
//   auto read = line->snapshot("7FF0:00000002");
//   line->snapshots_asked.front().complete(snapshot);   // `read` finishes, the cache holds it

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "veltrix/client/line/line_client.hpp"
#include "veltrix/testing/qt/pending.hpp"

namespace veltrix::testing {

class FakeLineClient final : public client::LineClient {
 public:
  using Snapshot = client::SnapshotCache::Snapshot;

  // One queued snapshot call: the UID asked and its result to come.
  struct SnapshotAsked {
    std::string uid;
    Pending<Snapshot> result;
    std::shared_ptr<client::SnapshotCache> cache;
    // Finishes the call; the snapshot is cached first, as the real client does.
    void complete(Snapshot snapshot);
    void fail(const client::ClientError& error) { result.fail(error); }
  };

  explicit FakeLineClient(
      std::shared_ptr<client::SnapshotCache> snapshots = std::make_shared<client::SnapshotCache>());

  void stop_discovery() override { calls.push_back("stop_discovery"); }
  void cancel_snapshot() override { calls.push_back("cancel_snapshot"); }
  void cancel_sweep() override { calls.push_back("cancel_sweep"); }
  void cancel_plan() override { calls.push_back("cancel_plan"); }
  void cancel_poll() override { calls.push_back("cancel_poll"); }
  void cancel_agent_drive() override { calls.push_back("cancel_agent_drive"); }
  std::vector<std::string> release_line() override;
  std::optional<session::DiscoverProgress> discovery_progress() override { return discovery; }
  std::optional<diagnostics::sweep::SweepProgress> sweep_progress() override { return sweep; }
  std::optional<session::PlanProgress> plan_progress() override { return plan; }
  std::optional<diagnostics::edit::plan::Plan> plan_put_back() override { return put_back; }
  bool agent_drive_active() override { return agent_driving; }
  std::optional<rdm::PortAddress> universe() override { return line_universe; }
  bool is_chosen(const std::string& uid) override { return !left_alone.contains(uid); }
  void set_chosen(const std::vector<std::string>& uids, bool chosen) override;
  void check_widget() override;
  std::shared_ptr<session::WireLog> keep_wire_log() override;

  QFuture<Snapshot> snapshot(const std::string& uid) override;
  const std::shared_ptr<client::SnapshotCache>& snapshots() const override { return snapshots_; }

  // What the at-once calls answer.
  std::optional<session::DiscoverProgress> discovery;
  std::optional<diagnostics::sweep::SweepProgress> sweep;
  std::optional<session::PlanProgress> plan;
  std::optional<diagnostics::edit::plan::Plan> put_back;
  bool agent_driving = false;
  std::optional<rdm::PortAddress> line_universe;
  std::set<std::string> left_alone;
  std::optional<client::ClientError> widget_failure;  // check_widget throws it
  std::vector<std::string> released;                  // release_line's texts

  // What was asked, in order.
  std::vector<std::string> calls;
  std::vector<SnapshotAsked> snapshots_asked;

 private:
  std::shared_ptr<client::SnapshotCache> snapshots_;
  std::shared_ptr<session::WireLog> wire_log_;
};

}  // namespace veltrix::testing
