/*
 * Checks that looking up a check's notes in a known behaviour gives the matching ones in their
 * recorded order. A small helper builds the notes, and each case compares the sources of what the
 * lookup returns.
 */
#include "veltrix/client/knowledge/behaviour_notes.hpp"

#include <gtest/gtest.h>

namespace veltrix::client {
namespace behaviour_notes_test {


// Notes differ in id and source alone, so the source is what tells two notes of one check apart.
veltrix::knowledge::quirks::KnownCheck note(std::string id, std::string source) {
  return {std::move(id), "fails-check", veltrix::knowledge::quirks::Agreement::Agrees, {}, std::move(source)};
}

TEST(BehaviourNotes, EveryNoteOfTheCheckInOrder) {
  // "identify-stored" appears twice with another check between, so a lookup that stops at the
  // first match, or expects equal ids side by side, fails.
  const veltrix::knowledge::quirks::KnownBehaviour known{
      "Beam 7",
      "acme/beam-7.json",
      {note("identify-stored", "manual p.4"), note("mute-mutes", "bench log"),
       note("identify-stored", "service note 12")},
      std::nullopt};
  struct Case {
    const veltrix::knowledge::quirks::KnownBehaviour* known;
    std::string_view check;
    std::vector<std::string> sources;
  };
  const veltrix::knowledge::quirks::KnownBehaviour empty{};
  const Case cases[] = {
      {&known, "identify-stored", {"manual p.4", "service note 12"}},
      {&known, "mute-mutes", {"bench log"}},
      {&known, "Mute-Mutes", {}},  // ids compare exactly
      {&known, "checksum-discarded", {}},
      {&known, "", {}},
      {&empty, "identify-stored", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.check);
    std::vector<std::string> sources;
    for (const auto& n : notes_for(*c.known, c.check)) {
      EXPECT_EQ(n.id, c.check);
      sources.push_back(n.source);
    }
    EXPECT_EQ(sources, c.sources);
  }
}

}  // namespace behaviour_notes_test
}  // namespace veltrix::client
