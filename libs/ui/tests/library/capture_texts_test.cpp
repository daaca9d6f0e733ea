// The capture offers' wording: the questions-only headline, the detail's
// list of what is new, different and undescribed (no conjunction for one
// entry), and the model-file summary's counts.

#include <gtest/gtest.h>

#include "veltrix/ui/library/capture_texts.hpp"

namespace veltrix::ui {
namespace capture_texts_test {

// Only the list lengths and the model string are filled in; each entry stays default-constructed,
// so the wording under test can draw on nothing but counts. The four numbers are independent, and
// nothing here ties them together: a row such as capture(5, 3, 2, 1) has to keep 5 = 3 + 2 itself.
knowledge::export_::PidExport capture(int described, int fresh, int changed, int wanted) {
  knowledge::export_::PidExport pids;
  pids.model = "Beam 7, software 1.0";
  pids.file.pids.resize(described);
  pids.new_pids.resize(fresh);
  pids.changed.resize(changed);
  pids.file.wanted.resize(wanted);
  return pids;
}

// With nothing described, the headline and the detail switch to the undescribed parameters, 2 in
// the first row. Otherwise the headline counts the described ones, and the undescribed one appears
// only in the detail.
TEST(CaptureTexts, TheBannerSaysWhatTheFixtureDescribes) {
  const struct {
    knowledge::export_::PidExport pids;
    const char* headline;
    const char* detail;
  } cases[] = {
      {capture(0, 0, 0, 2), "This fixture lists 2 parameters it won't describe, and nothing names them.",
       "Beam 7, software 1.0: sending this tells the library which parameters to look up in a manual. No names are "
       "guessed, and no unit identity is included."},
      {capture(3, 3, 0, 0), "This fixture describes 3 parameters the PID library doesn't know.",
       "Beam 7, software 1.0: 3 new. Names, types and value labels from the fixture's own descriptions; no unit "
       "identity."},
      {capture(3, 3, 0, 1), "This fixture describes 3 parameters the PID library doesn't know.",
       "Beam 7, software 1.0: 3 new and 1 listed but undescribed. Names, types and value labels from the fixture's "
       "own descriptions; no unit identity."},
      {capture(5, 3, 2, 1), "This fixture describes 5 parameters the PID library doesn't know.",
       "Beam 7, software 1.0: 3 new, 2 differ from the table, and 1 listed but undescribed. Names, types and value "
       "labels from the fixture's own descriptions; no unit identity."},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(pid_capture_headline(c.pids), c.headline);
    EXPECT_EQ(pid_capture_detail(c.pids), c.detail);
  }
}

// The summary is checked twice on one export, first with its three lists empty, so that zeros must
// be written out rather than dropped.
TEST(CaptureTexts, TheModelFileSummaryCountsEvenNothing) {
  knowledge::profile::ProfileExport read;
  read.file.manufacturer = "Acme";
  read.file.product_category = "Fixture";
  read.file.model_id = 0xAB;
  EXPECT_EQ(profile_summary(read),
            "Read from the fixture's own DEVICE_INFO, DMX_PERSONALITY_DESCRIPTION and SENSOR_DEFINITION: 0 "
            "personalities, 0 sensors, and 0 parameters listed. A model file describes the model, not this unit — no "
            "readings, no current mode.");
  read.file.personalities.resize(3);
  read.file.sensors.resize(2);
  // Two ids make "2 parameters"; their values don't appear in the text looked for.
  read.file.supported_parameters = {0x60, 0x80};
  EXPECT_TRUE(profile_summary(read).contains("3 personalities, 2 sensors, and 2 parameters listed"));
  // The model id is padded to four hex digits, so 0xAB reads 0x00AB.
  EXPECT_EQ(profile_caption(read), "Acme · Fixture · model 0x00AB");
}

}  // namespace capture_texts_test
}  // namespace veltrix::ui
