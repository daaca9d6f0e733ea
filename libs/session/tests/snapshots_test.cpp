// Snapshots on the simulated bench, filed and read back, and the snapshot
// texts the application hands in.
#include <gtest/gtest.h>

#include <fstream>

#include <nlohmann/json.hpp>

#include "failure.hpp"
#include "veltrix/session/json.hpp"
#include "veltrix/session/session.hpp"
#include "veltrix/testing/fake_clock.hpp"
#include "veltrix/testing/fake_transport.hpp"
#include "veltrix/testing/temp_dir.hpp"

namespace veltrix::session {
namespace snapshots_test {

namespace fs = std::filesystem;
using checks::failure;

// Compared as text with the "uid" of the documents below, so it must keep the spelling the session
// itself writes.
const std::string kDimmer = "7FF1:00000042";
const std::string kRack = "7FF1:00000100";  // two status messages queued

// A new simulated session on its own fake clock for each call, so nothing a test reads carries
// over into the next. No store hands on nullopt, which turns filing off.
std::shared_ptr<Session> bench(const std::optional<fs::path>& store) {
  auto line = Session::simulated(std::make_shared<testing::FakeClock>());
  line->set_captures_dir(store ? std::optional<std::string>(store->string()) : std::nullopt);
  return line;
}

TEST(Snapshot, FiledListedAndReadBack) {
  testing::TempDir store;
  auto line = bench(store.path());
  // One call both reads the unit and files the result; the path and listing checks below rest on
  // that side effect.
  const std::string text = json::snapshot_json(*line, kDimmer);
  EXPECT_EQ(text.find('\n'), std::string::npos);
  const auto taken = nlohmann::json::parse(text);
  EXPECT_EQ(taken["uid"], kDimmer);

  ASSERT_TRUE(line->last_saved_path());
  const std::string path = *line->last_saved_path();
  EXPECT_TRUE(fs::exists(path));
  // Text against text, not parsed JSON: the file must give back exactly what the caller was
  // handed.
  EXPECT_EQ(json::read_saved_snapshot_json(*line, path), text);
  const auto saved = nlohmann::json::parse(json::saved_snapshots_json(*line, kDimmer));
  ASSERT_EQ(saved.size(), 1u);
  EXPECT_EQ(saved[0]["path"], path);
  EXPECT_EQ(saved[0]["snapshot"]["uid"], kDimmer);
  EXPECT_EQ(saved[0]["notes"], nlohmann::json::array());
  // A unit with nothing filed gives an empty list, not a failure.
  EXPECT_EQ(json::saved_snapshots_json(*line, "7FF1:00000099"), "[]");

  // Judging texts handed back.
  const auto same = nlohmann::json::parse(json::compare_json(*line, text, text));
  EXPECT_TRUE(same["same_unit"]);
  EXPECT_EQ(same["changes"], nlohmann::json::array());
  const auto quirks = nlohmann::json::parse(json::quirks_json(*line, text));
  EXPECT_EQ(quirks["uid"], kDimmer);
  EXPECT_TRUE(quirks.contains("file"));  // the simulated line's sample model file
  EXPECT_NO_THROW(json::profile_slots_json(*line, text));
  EXPECT_EQ(snapshots({text, text}).size(), 2u);
  // "{}" is valid JSON but no snapshot, and one such text fails the whole list although the first
  // is good.
  EXPECT_NE(failure([&] { (void)snapshots({text, "{}"}); }), "(no failure)");
  // The snapshot itself is complete here, so this fails only if parsing goes on to the end of the
  // text.
  EXPECT_NE(failure([&] { (void)json::quirks_json(*line, text + " x"); }).find("trailing characters"),
            std::string::npos);

  const std::string missing = (store.path() / "none-snapshot.json").string();
  // rfind with position 0 matches only at the start, so 0 means the message opens with the path.
  EXPECT_EQ(failure([&] { (void)json::read_saved_snapshot_json(*line, missing); }).rfind(missing + ": ", 0), 0u);
}

TEST(Snapshot, WithoutAStoreOrWhenFilingFailsTheSnapshotIsStillGiven) {
  auto line = bench(std::nullopt);
  EXPECT_NO_THROW(json::snapshot_json(*line, kDimmer));
  EXPECT_FALSE(line->last_saved_path());
  EXPECT_EQ(json::saved_snapshots_json(*line, kDimmer), "[]");

  testing::TempDir dir;
  // An ordinary file stands where the store folder should be, so no folder can be made there. The
  // stream is a temporary, closed before the session sees the path.
  std::ofstream(dir.path() / "file") << "x";
  auto blocked = bench(dir.path() / "file");
  EXPECT_NO_THROW(json::snapshot_json(*blocked, kDimmer));
  EXPECT_FALSE(blocked->last_saved_path());
}

TEST(Snapshot, UnderLoadAndCancelled) {
  auto line = bench(std::nullopt);
  json::cancel_snapshot(*line);  // before the snapshot: no effect on it
  {
    // The block gives up `held` before the snapshot asks for the line, while the hold time stays
    // set on the controller.
    auto held = line->core().hold_controller();
    held->set_hold_until(held->clock().now() + std::chrono::seconds(30));
  }
  // Nothing moves the fake clock, so the 30 seconds never run out; the hold ends only when it is
  // reset below.
  EXPECT_EQ(failure([&] { (void)json::snapshot_json(*line, kDimmer); }), kUnderLoad);
  {
    auto held = line->core().hold_controller();
    held->set_hold_until(std::nullopt);
  }
  // Also shows that the early cancel was not kept for a later snapshot.
  EXPECT_NO_THROW(json::snapshot_json(*line, kDimmer));

  // Cancelled while it reads: the unit's first answer raises the cancel.
  auto transport = std::make_unique<testing::FakeTransport>();
  // The answer is installed before the session exists, so it reads this pointer by reference.
  // While it is null, requests sent during construction are answered without a cancel. It is
  // declared before the session and so outlives it.
  Session* self = nullptr;
  transport->otherwise(testing::Answer::custom([&](const rdm::RdmPacket& request) {
    if (self) self->cancel_snapshot();
    rdm::RdmPacket ack = request;
    std::swap(ack.destination, ack.source);
    ack.command_class = rdm::CommandClass::GetCommandResponse;
    ack.port_id_or_response_type = 0;
    // The same 19 zero bytes whatever was asked; the rest of the reply is the request turned
    // round, so it still matches its request.
    ack.parameter_data = rdm::Bytes(19, 0);
    return ack.encode().value();
  }));
  auto scripted = Session::with_transport_for(std::move(transport), 1, kSimulatedManufacturer, true, std::nullopt,
                                              std::make_shared<testing::FakeClock>());
  self = scripted.get();
  const std::string cancelled = failure([&] { (void)json::snapshot_json(*scripted, "7FF0:00000002"); });
  EXPECT_NE(cancelled.find("cancelled"), std::string::npos) << cancelled;
}

// A unit gives each status message once. The rack's tripped breaker and its
// overheated channel, taken off its queue by the first read, stand in the
// read straight after it, which says an earlier read collected them and
// rates the unit no better: nothing was repaired.
TEST(Snapshot, StatusMessagesAnEarlierReadCollectedStillStand) {
  // With no store, what the second read knows of the first can't come from a filed snapshot.
  auto line = bench(std::nullopt);
  const rdm::Uid rack = rdm::Uid::parse(kRack).value();
  const auto first = line->snapshot(rack);
  const auto second = line->snapshot(rack);
  auto ids = [](const findings::snapshot::DiagnosticSnapshot& s) {
    std::vector<std::pair<std::uint16_t, std::string>> out;
    for (const auto& entry : s.status) out.emplace_back(entry.sub_device, entry.name.value_or(""));
    return out;
  };
  auto collected_earlier = [](const findings::snapshot::DiagnosticSnapshot& s) {
    std::vector<text::Args> out;
    for (const auto& f : s.extras.findings)
      if (f.id == "status-collected-earlier") out.push_back(f.args);
    return out;
  };
  // Order counts in this comparison: sub-device 3 comes before 4.
  const std::vector<std::pair<std::uint16_t, std::string>> held = {{3, "STS_BREAKER_TRIP"},
                                                                   {4, "STS_OVERTEMP"}};
  EXPECT_EQ(ids(*first), held);
  EXPECT_TRUE(collected_earlier(*first).empty());
  EXPECT_EQ(first->rollup, findings::assess::Severity::Error);

  EXPECT_EQ(ids(*second), held);
  // Whole entries, not just the sub-device and name that `ids` picks out.
  EXPECT_EQ(second->status, first->status);
  EXPECT_EQ(second->rollup, findings::assess::Severity::Error);
  // Asserted because the next line indexes the list. The sub-device has to keep its rating as well
  // as the unit.
  ASSERT_EQ(second->sub_devices.size(), 6u);
  EXPECT_EQ(second->sub_devices[2].rollup, findings::assess::Severity::Error);
  const auto said = collected_earlier(*second);
  ASSERT_EQ(said.size(), 1u);
  // One finding covers both messages with a count of 2, not one finding each.
  EXPECT_EQ(said[0], text::Message("status-collected-earlier").arg("count", 2).args());

  const auto compared = line->compare(*first, *second);
  // The second read found these messages already taken off the queue; either change would present
  // that as a repair.
  for (const auto& change : compared.changes) {
    EXPECT_NE(change.id, "compare-status-cleared") << change.text;
    EXPECT_NE(change.id, "compare-rollup") << change.text;
  }
}

}  // namespace snapshots_test
}  // namespace veltrix::session
