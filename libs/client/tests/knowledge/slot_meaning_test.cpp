#include "veltrix/client/knowledge/slot_meaning.hpp"

#include <gtest/gtest.h>

namespace veltrix::client {
namespace slot_meaning_test {

namespace profile = knowledge::profile;

TEST(SlotMeaning, FirstBandHoldingTheValueBothEndsIncluded) {
  const profile::ProfileSlot banded{1, "Shutter", {{0, 31, "closed"}, {32, 255, "strobe"}}};
  const profile::ProfileSlot plain{2, "Dimmer"};
  // Breaks the layout rule (the engine refuses it on loading), must not
  // stop the program: the backwards band holds nothing, later bands still count.
  const profile::ProfileSlot backwards{3, "Gobo", {{40, 10, "backwards"}, {0, 255, "any"}}};
  const profile::ProfileSlot overlapping{4, "Colour", {{0, 20, "white"}, {10, 30, "red"}}};
  struct Case {
    const profile::ProfileSlot* slot;
    int value;
    std::optional<std::string> meaning;
  };
  const Case cases[] = {
      {&banded, 0, "closed"},    {&banded, 31, "closed"},      {&banded, 32, "strobe"},
      {&banded, 255, "strobe"},  {&banded, 256, std::nullopt}, {&banded, -1, std::nullopt},
      {&plain, 0, std::nullopt}, {&plain, 128, std::nullopt},  {&backwards, 20, "any"},
      {&backwards, 40, "any"},   {&overlapping, 15, "white"},  {&overlapping, 25, "red"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.slot->name + " " + std::to_string(c.value));
    EXPECT_EQ(meaning_of(*c.slot, c.value), c.meaning);
  }
}

}  // namespace slot_meaning_test
}  // namespace veltrix::client
