// The two caches of a line client: what a later operation finds, and the
// refusal when nothing was kept, before any engine call.

#include <gtest/gtest.h>

#include "veltrix/client/line/client_error.hpp"
#include "veltrix/client/line/snapshot_cache.hpp"
#include "veltrix/client/line/template_cache.hpp"

namespace veltrix::client {
namespace caches_test {

// Runs the call and returns the refusal's text, or a marker if nothing was thrown. It also
// requires that the refusal carries no structured message. Exceptions of other types pass through
// and fail the test.
std::string refusal(const std::function<void()>& call) {
  try {
    call();
  } catch (const ClientError& e) {
    EXPECT_FALSE(e.core());
    return e.message();
  }
  return "nothing refused";
}

TEST(LineCaches, KeepTheNewestAndRefuseWhatWasNeverKept) {
  SnapshotCache snapshots;
  const rdm::Uid unit = rdm::Uid::parse("7FF0:00000002").value();
  EXPECT_EQ(refusal([&] { snapshots.last("7FF0:00000002"); }),
            "no snapshot taken for 7FF0:00000002");
  auto first = std::make_shared<const findings::snapshot::DiagnosticSnapshot>();
  auto second = std::make_shared<const findings::snapshot::DiagnosticSnapshot>();
  snapshots.store(unit, first);
  // Stored under the same UID, so it takes the place of the first; the lookup below must return
  // this very pointer.
  snapshots.store(unit, second);
  EXPECT_EQ(snapshots.last("7ff0:00000002"), second)
      << "found by the UID, whatever its letter case";
  // For an unknown unit, find answers null where last throws.
  EXPECT_EQ(snapshots.find(rdm::Uid::parse("7FF0:00000003").value()), nullptr);
  // Comparing against the marker checks that malformed text is refused, without fixing the
  // wording.
  EXPECT_NE(refusal([&] { snapshots.last("7FF0"); }), "nothing refused");

  TemplateCache templates;
  EXPECT_EQ(refusal([&] { templates.kept("/templates/spot.json"); }),
            "no template read from /templates/spot.json");
  tasks::template_::SettingsTemplate read;
  templates.keep("7FF0:00000002", read);
  // Equal addresses show that both calls refer to one kept template rather than making copies.
  EXPECT_EQ(&templates.kept("7FF0:00000002"), &templates.kept("7FF0:00000002"));
  EXPECT_EQ(refusal([&] { templates.kept("7FF0:00000003"); }),
            "no template read from 7FF0:00000003");
}

}  // namespace caches_test
}  // namespace veltrix::client
