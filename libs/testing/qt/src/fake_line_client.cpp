#include "veltrix/testing/qt/fake_line_client.hpp"

namespace veltrix::testing {

void FakeLineClient::SnapshotAsked::complete(Snapshot snapshot) {
  cache->store(snapshot->uid, snapshot);
  result.complete(std::move(snapshot));
}

FakeLineClient::FakeLineClient(std::shared_ptr<client::SnapshotCache> snapshots)
    : snapshots_(std::move(snapshots)),
      wire_log_(std::make_shared<session::WireLog>(
          diagnostics::wire::Tape(diagnostics::wire::WireHeader{}))) {}

std::vector<std::string> FakeLineClient::release_line() {
  calls.push_back("release_line");
  return released;
}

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
  if (widget_failure) throw *widget_failure;
}

std::shared_ptr<session::WireLog> FakeLineClient::keep_wire_log() {
  calls.push_back("keep_wire_log");
  return wire_log_;
}

QFuture<FakeLineClient::Snapshot> FakeLineClient::snapshot(const std::string& uid) {
  calls.push_back("snapshot");
  snapshots_asked.push_back({uid, Pending<Snapshot>(), snapshots_});
  return snapshots_asked.back().result.future();
}

}  // namespace veltrix::testing
