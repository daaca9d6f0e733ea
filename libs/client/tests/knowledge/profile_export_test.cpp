/*
 * Checks that a profile export may be proposed until it has a problem, and that its suggested path
 * is reduced to a bare file name with a fixed fallback.
 */
#include "veltrix/client/knowledge/profile_export.hpp"

#include <gtest/gtest.h>

namespace veltrix::client {
namespace profile_export_test {

namespace profile = knowledge::profile;
using text::Args;

TEST(ProfileExport, ProposableUnlessAProblem) {
  profile::ProfileExport capture;
  EXPECT_TRUE(is_proposable(capture));
  // Read problems and warnings are both added before asking again, so one true answer shows that
  // neither blocks. The same export then gains a problem, which does.
  capture.read_problems.emplace_back("capture-personality-unread", Args{}, "r");
  capture.warnings.emplace_back("validate-brand-mismatch", Args{}, "w");
  EXPECT_TRUE(is_proposable(capture));
  capture.problems.emplace_back("validate-prototyping-block", Args{}, "p");
  EXPECT_FALSE(is_proposable(capture));
}

TEST(ProfileExport, SuggestedFileNameIsTheLastPiece) {
  struct Case {
    std::string path, name;
  };
  // Empty pieces are skipped, so trailing and doubled slashes do not matter: "acme/par-64/" gives
  // "par-64", with no extension added. "acme/../" ends in ".." and takes the fallback rather than
  // going back to "acme". The fallback is for exactly "." and "..", so "..." and ".hidden" remain
  // usable names.
  const Case cases[] = {
      {"acme/par-64.json", "par-64.json"},
      {"par-64.json", "par-64.json"},
      {"acme/par-64/", "par-64"},
      {"acme//par-64.json", "par-64.json"},
      {"", "model.json"},
      {"/", "model.json"},
      {"///", "model.json"},
      // The last piece would name a folder, not a file.
      {"acme/..", "model.json"},
      {"acme/../", "model.json"},
      {"..", "model.json"},
      {".", "model.json"},
      {"acme/.", "model.json"},
      {"acme/...", "..."},
      {"acme/.hidden", ".hidden"},
  };
  for (const auto& c : cases) {
    profile::ProfileExport capture;
    capture.suggested_path = c.path;
    EXPECT_EQ(suggested_file_name(capture), c.name) << '"' << c.path << '"';
  }
}

}  // namespace profile_export_test
}  // namespace veltrix::client
