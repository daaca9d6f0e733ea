// The names a unit goes by in the views: its identity's and its snapshot's
// display names (brand and model, else the UID) and when the snapshot was taken.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "veltrix/client/records/device_identity.hpp"
#include "veltrix/client/records/diagnostic_snapshot.hpp"

namespace veltrix::client {
namespace names_test {

using findings::snapshot::DiagnosticSnapshot;
using rdm::pid::text::Text;

constexpr rdm::Uid kUid{0x7FF1, 0x42};
const std::optional<std::string> kNone;

std::optional<Text> label(const std::optional<std::string>& text) {
  if (!text) return std::nullopt;
  return Text{*text, std::nullopt};
}

rdm::DeviceIdentity identity(const std::optional<std::string>& brand,
                             const std::optional<std::string>& model) {
  rdm::DeviceIdentity id;
  id.uid = kUid;
  id.manufacturer_label = label(brand);
  id.model_description = label(model);
  id.device_label = Text{"Stage left", std::nullopt};  // never part of the name
  return id;
}

TEST(DisplayName, IdentityJoinsBrandAndModelElseUid) {
  const struct {
    std::optional<std::string> brand, model;
    std::string want;
  } cases[] = {
      {"Robe", "Spiider", "Robe Spiider"},
      {kNone, "Spiider", "Spiider"},
      {"Robe", kNone, "Robe"},
      {"", "Spiider", "Spiider"},
      {"", kNone, "7FF1:00000042"},
      {"", "", "7FF1:00000042"},
      {kNone, kNone, "7FF1:00000042"},
      {" ", kNone, " "},  // nothing trimmed: a space is a part
      {" Robe ", " ", " Robe   "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.want);
    EXPECT_EQ(display_name(identity(c.brand, c.model)), c.want);
  }
}

TEST(DisplayName, SnapshotPrefersTheResolvedBrand) {
  const struct {
    std::optional<std::string> manufacturer, label, model;
    std::string want;
  } cases[] = {
      {"Robe Lighting", "Robe", "Spiider", "Robe Lighting Spiider"},
      {kNone, "Robe", "Spiider", "Robe Spiider"},  // the label only when no brand resolved
      {"", "Robe", "Spiider", "Spiider"},          // an empty brand is not replaced
      {"", "Robe", kNone, "7FF1:00000042"},
      {"ESTA", kNone, kNone, "ESTA"},
      {kNone, kNone, "", "7FF1:00000042"},
      {"  ", kNone, kNone, "  "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.want);
    DiagnosticSnapshot s;
    s.uid = kUid;
    s.identity = identity(c.label, c.model);
    s.identity.uid = rdm::Uid{0x7FF1, 0x99};  // the snapshot's own UID names it
    s.manufacturer = c.manufacturer;
    EXPECT_EQ(display_name(s), c.want);
  }
}

TEST(TakenAt, KeepsTheMilliseconds) {
  DiagnosticSnapshot s;
  s.taken_at_unix_ms = 1500;
  EXPECT_EQ(taken_at(s).time_since_epoch(), std::chrono::milliseconds(1500));
  s.taken_at_unix_ms = 1'765'000'000'123;
  EXPECT_EQ(taken_at(s).time_since_epoch().count() % 1000, 123);
}

}  // namespace names_test
}  // namespace veltrix::client
