/*
 * Checks the ids that lists use for GDTF profiles and modes: a profile is its file and name joined
 * by a colon, a mode is its name alone.
 */
#include "veltrix/client/knowledge/gdtf_ids.hpp"

#include <gtest/gtest.h>

namespace veltrix::client {
namespace gdtf_ids_test {

namespace gdtf = knowledge::gdtf;

gdtf::GdtfProfile profile(std::string file, std::string name) {
  gdtf::GdtfProfile p;
  p.file = std::move(file);
  p.name = std::move(name);
  p.manufacturer = "Acme";
  return p;
}

TEST(GdtfIds, ProfileByFileAndNameUnescapedModeByName) {
  struct Case {
    gdtf::GdtfProfile profile;
    std::string id;
  };
  const Case cases[] = {
      {profile("/gdtf/acme@beam.gdtf", "Beam 7"), "/gdtf/acme@beam.gdtf:Beam 7"},
      {profile("/gdtf/acme@beam.gdtf", "Beam 7 Pro"), "/gdtf/acme@beam.gdtf:Beam 7 Pro"},
      {profile("", ""), ":"},
      {profile("a:b", "c"), "a:b:c"},
      {profile("a", "b:c"), "a:b:c"},  // a colon is not escaped: the two share one id
  };
  for (const auto& c : cases) EXPECT_EQ(id(c.profile), c.id);

  // The modes differ in their second field but share a name, so they share an id; names must be
  // unique wherever modes are told apart by it.
  const gdtf::GdtfMode wide{"Extended", 24}, also{"Extended", std::nullopt};
  EXPECT_EQ(id(wide), "Extended");
  EXPECT_EQ(id(wide), id(also));
}

}  // namespace gdtf_ids_test
}  // namespace veltrix::client
