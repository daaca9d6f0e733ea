#pragma once
// ProfileExport: what a capture of a model file from a live unit hands back:
// the file, where it belongs in the library, and whether it may be offered
// for publishing.
//
// JSON form: all seven keys in declaration order, the three lists always
// written. Read back with `uid`, `model`, `file` and `suggested_path`
// required and a missing list empty. Its schema document is served as
// "model-export".

#include <string>
#include <vector>

#include "veltrix/knowledge/profile/fixture_profile.hpp"
#include "veltrix/text/sentence.hpp"
#include "veltrix/json/codec.hpp"
#include "veltrix/rdm/uid.hpp"

namespace veltrix::knowledge::profile {

struct ProfileExport {
  rdm::Uid uid;
  std::string model;  // "MAC Aura, software 1.8.0"
  FixtureProfile file;
  std::string suggested_path;                 // "<brand>/<model>.json" below models/
  std::vector<text::Sentence> problems;       // the publishing check; empty: offer it
  std::vector<text::Sentence> warnings;       // the brand check
  std::vector<text::Sentence> read_problems;  // parameters the unit would not give
  friend bool operator==(const ProfileExport&, const ProfileExport&) = default;
};

const json::Codec& json_codec(const ProfileExport*);

}  // namespace veltrix::knowledge::profile
