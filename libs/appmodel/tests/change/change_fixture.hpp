// A model on a fake line listing kUnit (selected), with the reads that
// follow a snapshot answered (nothing known, no findings), and snapshots
// laid out by the test.
#pragma once

#include <gtest/gtest.h>

#include "fake_line_fixture.hpp"
#include "veltrix/appmodel/reading/readings.hpp"
#include "veltrix/testing/qt/test_access.hpp"

namespace veltrix::appmodel::change_test {

using testing::wait_until;

inline constexpr const char* kUnit = "7FF0:00000002";

// A reading of kUnit at `address` with one 16-slot personality of `count`.
inline Snapshot reading(std::uint16_t address, std::uint8_t personality = 1, std::uint8_t count = 1,
                        std::uint16_t footprint = 16) {
  auto taken = std::make_shared<findings::snapshot::DiagnosticSnapshot>();
  taken->uid = *rdm::Uid::parse(kUnit);
  taken->identity.uid = taken->uid;
  taken->config.start_address = address;
  taken->config.personality = personality;
  taken->config.personality_count = count;
  taken->config.footprint = footprint;
  return taken;
}

inline rdm::DeviceIdentity identity(std::optional<std::string> label, std::uint16_t model = 0x42) {
  rdm::DeviceIdentity id;
  id.uid = *rdm::Uid::parse(kUnit);
  id.info.model_id = model;
  if (label) id.device_label = rdm::pid::text::Text{*label, std::nullopt};
  return id;
}

class ChangeFixture : public FakeLineFixture {
 protected:
  void SetUp() override {
    FakeLineFixture::SetUp();
    line->answer("complaint", std::vector<findings::symptom::Symptom>{});
    line->refuse_knowledge();
    line->answer("line_findings", std::vector<findings::line::LineFinding>{});
    TestAccess::set_fixtures(*model, {Fixture{kUnit, identity("Truss 1"), std::nullopt}});
    TestAccess::set_selected_uid(*model, std::string(kUnit));
  }
  void read_as(Snapshot taken) {
    TestAccess::set_snapshots(model->readings(), {{kUnit, std::move(taken)}});
  }
};

}  // namespace veltrix::appmodel::change_test
