// The ids and titles of rig sheet rows and of a GDTF match's rows.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "veltrix/client/records/gdtf_ref.hpp"
#include "veltrix/client/records/mode_row.hpp"
#include "veltrix/client/records/rig_row.hpp"

namespace veltrix::client {
namespace gdtf_and_rig_rows_test {

using tasks::rig::RigRow;

// Rows are built by hand, and their titles and ids are compared with fixed text. A title comes
// from the first of label and model that is present, and ids come from the field that identifies
// the row.
TEST(RigRowTitle, LabelElseModelElseEmpty) {
  const std::optional<std::string> none;
  const struct {
    std::optional<std::string> label, model;
    std::string want;
  } cases[] = {
      {"Stage left", "Spiider", "Stage left"},
      {none, "Spiider", "Spiider"},
      {"", "Spiider", ""},  // presence decides, not emptiness
      {none, "", ""},
      {none, none, ""},
  };
  for (const auto& c : cases) {
    RigRow row;
    row.uid = rdm::Uid{0x7FF1, 0x42};
    row.label = c.label;
    row.model = c.model;
    // Set in every case yet expected in no title: a row with neither label nor model stays empty
    // and does not fall back to the manufacturer.
    row.manufacturer = "Robe";
    // Printing (none) keeps an absent label apart from an empty one in a failure message.
    EXPECT_EQ(title(row), c.want) << c.label.value_or("(none)") << " / "
                                  << c.model.value_or("(none)");
    EXPECT_EQ(id(row), "7FF1:00000042");
  }
}

TEST(GdtfRows, IdentifiedByPersonalityAndFile) {
  // The braces fill members by position, so reordering the record's members would change what this
  // row and the one below mean.
  knowledge::gdtf::ModeRow mode{3, "Extended", 24, std::nullopt, false};
  EXPECT_EQ(id(mode), 3);
  knowledge::gdtf::GdtfRef ref{"Robe_Spiider.gdtf", "Spiider", "Robe", std::nullopt};
  EXPECT_EQ(id(ref), "Robe_Spiider.gdtf");
}

}  // namespace gdtf_and_rig_rows_test
}  // namespace veltrix::client
