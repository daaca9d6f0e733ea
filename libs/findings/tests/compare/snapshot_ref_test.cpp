// The reference naming a snapshot, and its JSON form.
#include "veltrix/findings/compare/snapshot_ref.hpp"

#include <gtest/gtest.h>

#include "veltrix/findings/snapshot/diagnostic_snapshot.hpp"
#include "veltrix/json/json.hpp"
#include "veltrix/json/schema.hpp"
#include "veltrix/testing/json_schema_check.hpp"

namespace veltrix::findings::compare {
namespace snapshot_ref_test {

using assess::Severity;

// A snapshot with more than a reference keeps: the model description has raw bytes beside its
// text, and there is a device label. Neither the bytes nor the label may show up in what the tests
// expect.
snapshot::DiagnosticSnapshot unit() {
  snapshot::DiagnosticSnapshot s;
  s.uid = {0x4C55, 0x12345678};
  s.taken_at_unix_ms = 1700000000123;
  s.rollup = Severity::Warning;
  s.identity.model_description = rdm::pid::text::Text{
      "Spot 575",
      std::vector<std::uint8_t>{0x53, 0x70, 0x6F, 0x74, 0x20, 0x35, 0x37, 0x35, 0x00, 0xFF}};
  s.identity.software_version_label = rdm::pid::text::Text{"v2.1", std::nullopt};
  s.identity.device_label = rdm::pid::text::Text{"FOH 3", std::nullopt};
  return s;
}

TEST(CompareSnapshotRef, OfCopiesShownTexts) {
  const SnapshotRef ref = SnapshotRef::of(unit());
  EXPECT_EQ(ref, (SnapshotRef{
                     {0x4C55, 0x12345678}, 1700000000123, "Spot 575", "v2.1", Severity::Warning}));
  // The UID is written as four and eight hex digits, the rollup as a lower-case word, and the
  // members in a fixed order, since the whole string is compared.
  EXPECT_EQ(
      json::write(ref),
      R"({"uid":"4C55:12345678","taken_at_unix_ms":1700000000123,)"
      R"("model_description":"Spot 575","software_version_label":"v2.1","rollup":"warning"})");

  snapshot::DiagnosticSnapshot bare;
  // Only the UID is set. The absent texts are written as null rather than left out, the time as 0
  // and the rollup as ok.
  bare.uid = {0x7FF1, 2};
  const SnapshotRef none = SnapshotRef::of(bare);
  EXPECT_EQ(none.model_description, std::nullopt);
  EXPECT_EQ(json::write(none),
            R"({"uid":"7FF1:00000002","taken_at_unix_ms":0,)"
            R"("model_description":null,"software_version_label":null,"rollup":"ok"})");
}

TEST(CompareSnapshotRef, Schema) {
  const auto written = json::schema_document<SnapshotRef>(json::SchemaForm::Written);
  EXPECT_EQ(written.at("description"),
            "Enough of a snapshot to say which one a difference is between.");
  // The two texts are required although they may be null, because the writer keeps their keys.
  EXPECT_EQ(written.at("required"),
            nlohmann::json::array({"uid", "taken_at_unix_ms", "model_description",
                                   "software_version_label", "rollup"}));
  // Skipping leaves the test here, so the checks that need no Python have already run.
  if (!testing::have_jsonschema()) GTEST_SKIP() << "python3-jsonschema is not installed";
  const std::string w = json::schema_text(written);
  snapshot::DiagnosticSnapshot bare;
  // An empty result means that each document was judged as expected; the false marks the one that
  // has to be refused, for its unknown rollup word.
  EXPECT_EQ(testing::check_schemas({
                {"full", w, json::write(SnapshotRef::of(unit()))},
                {"bare", w, json::write(SnapshotRef::of(bare))},
                {"bad rollup", w,
                 R"({"uid":"7FF1:00000002","taken_at_unix_ms":0,"model_description":null,)"
                 R"("software_version_label":null,"rollup":"bad"})",
                 false},
            }),
            "");
}

}  // namespace snapshot_ref_test
}  // namespace veltrix::findings::compare
