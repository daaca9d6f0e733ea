#pragma once
// A model on a fake line (or a rig of two), for driving DMX output,
// identify, channel walks and mode sweeps: three units listed with the
// first selected, the model's timings at their real lengths on a settable
// clock (nothing waits on wall time), engine calls answered by the test,
// and every task wound down at the end so none is left suspended.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "fake_line_fixture.hpp"
#include "fake_rig.hpp"
#include "veltrix/appmodel/output/output_model.hpp"
#include "veltrix/appmodel/reading/readings.hpp"
#include "veltrix/appmodel/timings.hpp"
#include "veltrix/testing/qt/test_access.hpp"

namespace veltrix::appmodel::output_test {

using namespace std::chrono_literals;
using testing::wait_until;

inline constexpr const char* kUnit = "7FF0:00000002";
inline constexpr const char* kOther = "7FF0:00000003";
inline constexpr const char* kThird = "7FF0:00000004";

inline rdm::Uid uid_of(const std::string& text) {
  return *rdm::Uid::parse(text);
}

// A snapshot of `uid` with its DMX configuration.
inline Snapshot snapshot_with(const std::string& uid,
                              const findings::snapshot::DmxConfig& config) {
  auto taken = std::make_shared<findings::snapshot::DiagnosticSnapshot>();
  taken->uid = uid_of(uid);
  taken->identity.uid = taken->uid;
  taken->config = config;
  return taken;
}

inline findings::snapshot::DmxConfig config(std::uint16_t start, std::uint16_t footprint,
                                               std::uint8_t personalities = 2) {
  findings::snapshot::DmxConfig c;
  c.start_address = start;
  c.footprint = footprint;
  c.personality = 1;
  c.personality_count = personalities;
  return c;
}

class OutputFixture : public FakeLineFixture {
 protected:
  void SetUp() override {
    FakeLineFixture::SetUp();
    TestAccess::set_fixtures(*model, {Fixture{kUnit, std::nullopt, std::nullopt},
                                      Fixture{kOther, std::nullopt, std::nullopt},
                                      Fixture{kThird, std::nullopt, std::nullopt}});
    TestAccess::set_selected_uid(*model, std::string(kUnit));
  }
  // The model on a rig of two universes: kUnit and kThird on the first,
  // served by `line`, kOther on the second, served by the line given back.
  std::shared_ptr<testing::FakeLineClient> on_rig() {
    auto second = std::make_shared<testing::FakeLineClient>();
    more_lines.push_back(second);
    TestAccess::set_rig_connection(*model,
                                   std::make_shared<FakeRig>(std::vector<std::uint16_t>{1, 2}));
    TestAccess::set_rig_lines(*model, {{1, line}, {2, second}});
    TestAccess::set_fixtures(*model, {Fixture{kUnit, std::nullopt, 1}, Fixture{kOther, std::nullopt, 2},
                                      Fixture{kThird, std::nullopt, 1}});
    return second;
  }
  // The model's timings at their real lengths.
  ModelServices services() override {
    ModelServices services = env.services();
    services.timings = Timings{};
    return services;
  }
  void stop_tasks() override {
    if (model->output_model().walk() && model->output_model().walk()->task)
      model->output_model().walk()->task->cancel();
    model->output_model().end_rehold();
    if (model->output_model().dmx_watch()) model->output_model().dmx_watch()->cancel();
  }
  void answered() override { settle(); }

  // Waits for the `n`th call of `name`; true once it was asked.
  bool asked(const std::string& name, std::size_t n = 1) {
    return wait_until([&] { return count(name) >= n; }, 2s);
  }
  // Lets what a finished call or wait resumed run on, through the awaits it
  // passes without waiting.
  static void settle() {
    for (int round = 0; round < 10; ++round) QCoreApplication::processEvents();
  }
  // Moves the clock on and lets what came due run.
  void advance(std::chrono::milliseconds by) {
    env.clock->advance(by);
    settle();
  }
  bool idle() {
    return wait_until([&] { return !model->busy(); }, 2s);
  }
  // Answers the reading of a unit the model takes after a run (a sweep):
  // every call its refresh makes, then the snapshot itself.
  void answer_reread(Snapshot taken) {
    ASSERT_TRUE(wait_until([&] { return !line->snapshots_asked.empty(); }, 2s));
    line->answer("quirks", knowledge::quirks::QuirkReport{});
    line->answer("profile_slots", knowledge::quirks::ProfileSlots{});
    line->answer("gdtf_match", knowledge::gdtf::GdtfMatch{});
    line->refuse("export_pids", client::ClientError("nothing known"));
    line->answer("complaint", std::vector<findings::symptom::Symptom>{});
    line->answer("line_findings", std::vector<findings::line::LineFinding>{});
    line->answer("read_complaint", std::vector<findings::symptom::SymptomReading>{});
    line->snapshots_asked.back().complete(std::move(taken));
    settle();
  }
};

}  // namespace veltrix::appmodel::output_test
