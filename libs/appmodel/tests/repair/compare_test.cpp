// Comparing a unit with its earlier visits, on a fake line: which visits are
// offered and which is compared first, the first report of a unit, picking
// another visit, and answers that come after the window closed or another
// visit was picked.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "repair/fake_bench.hpp"
#include "veltrix/stores/captures/captures.hpp"
#include "veltrix/appmodel/reading/readings.hpp"
#include "veltrix/appmodel/repair/repair_model.hpp"
#include "veltrix/testing/qt/test_access.hpp"

namespace veltrix::appmodel::repair_test {
namespace compare_test {

using stores::captures::SavedSnapshot;
using findings::compare::Comparison;

const std::string kUnit = "7FF0:00000002";
constexpr std::uint64_t kDay = 24ull * 3600 * 1000;

SavedSnapshot visit(std::uint64_t at_ms) {
  SavedSnapshot saved;
  saved.path = "/captures/7ff0-00000002/" + std::to_string(at_ms) + "-snapshot.json";
  saved.snapshot.uid = uid_of(kUnit);
  saved.snapshot.taken_at_unix_ms = at_ms;
  return saved;
}

// A comparison told apart by how long before the current reading its visit was.
Comparison comparison_of(const SavedSnapshot& saved) {
  Comparison found;
  found.before = saved.snapshot;
  found.elapsed_ms = 10 * kDay - saved.snapshot.taken_at_unix_ms;
  return found;
}

struct CompareBench : FakeBench {
  // The unit listed, selected and read on day 10.
  CompareBench() {
    TestAccess::set_fixtures(*model, {Fixture{kUnit, identity(kUnit, 1, 1), std::nullopt}});
    TestAccess::set_selected_uid(*model, kUnit);
    auto current = std::make_shared<findings::snapshot::DiagnosticSnapshot>();
    current->uid = uid_of(kUnit);
    current->taken_at_unix_ms = 10 * kDay;
    TestAccess::set_snapshots(model->readings(), {{kUnit, current}});
  }
  // Opens the comparison against the most recent of the given visits.
  std::shared_ptr<CompareState> opened(const std::vector<SavedSnapshot>& saved) {
    model->repair_model().compare_with_previous("");
    answer("saved_snapshots", saved);
    answer("compare", comparison_of(saved.at(1)));
    EXPECT_TRUE(settled());
    return model->repair_model().compare_offer();
  }
  std::vector<std::string> compared_paths() const {
    std::vector<std::string> paths;
    for (const auto& call : line->asked)
      if (call.name == "compare")
        paths.push_back(std::get<1>(call.arguments<std::string, SavedSnapshot>()).path.string());
    return paths;
  }
};

// As the store lists them: newest first, one of them taken with the current reading.
const std::vector<SavedSnapshot> kVisits = {visit(10 * kDay), visit(9 * kDay), visit(5 * kDay),
                                            visit(1 * kDay)};

TEST(CompareWithEarlierVisits, OffersTheVisitsBeforeTheReadingNewestFirstAndComparesTheNewest) {
  CompareBench b;
  auto state = b.opened(kVisits);
  ASSERT_TRUE(state);
  EXPECT_EQ(std::get<0>(b.asked("saved_snapshots").arguments<std::string>()), kUnit)
      << "an empty UID is the selected unit";
  EXPECT_EQ(state->candidates(), (std::vector<SavedSnapshot>{kVisits[1], kVisits[2], kVisits[3]}))
      << "the visit taken at the reading's own time is no earlier visit";
  EXPECT_EQ(state->chosen(), kVisits[1]);
  EXPECT_EQ(b.compared_paths(), std::vector<std::string>{kVisits[1].path.string()});
  EXPECT_EQ(state->comparison(), comparison_of(kVisits[1]));
  EXPECT_EQ(state->uid(), kUnit);
  EXPECT_EQ(state->title(), b.model->fixtures()[0].title());
  EXPECT_EQ(state->current(), b.model->readings().snapshots().at(kUnit));
  EXPECT_EQ(b.model->repair_model().compare_window_request(), 1);
  EXPECT_FALSE(b.model->error_message());

  // Picking the visit already compared asks nothing; another is chosen at once.
  b.model->repair_model().compare(kVisits[1].path.string());
  b.model->repair_model().compare("/captures/elsewhere.json");
  EXPECT_EQ(b.count("compare"), 1u);
  b.model->repair_model().compare(kVisits[3].path.string());
  EXPECT_EQ(state->chosen(), kVisits[3]);
  EXPECT_EQ(state->comparison(), comparison_of(kVisits[1])) << "until the engine answers";
  b.answer("compare", comparison_of(kVisits[3]), 2);
  ASSERT_TRUE(b.settled());
  EXPECT_EQ(state->comparison(), comparison_of(kVisits[3]));
  EXPECT_EQ(b.model->repair_model().compare_window_request(), 1)
      << "the open window is not asked for again";
}

TEST(CompareWithEarlierVisits, AFirstReportSaysSoAndLeavesTheOpenComparisonAlone) {
  CompareBench b;
  auto earlier = b.opened(kVisits);
  TestAccess::set_fixtures(*b.model, {});  // the row went: the unit is titled by its UID
  auto current = std::make_shared<findings::snapshot::DiagnosticSnapshot>();
  current->uid = uid_of(kUnit);
  current->taken_at_unix_ms = 1 * kDay;
  TestAccess::set_snapshots(b.model->readings(), {{kUnit, current}});

  b.model->repair_model().compare_with_previous(kUnit);
  b.answer("saved_snapshots", kVisits, 2);
  ASSERT_TRUE(b.settled());
  EXPECT_EQ(*b.model->error_message(),
            "This is the first report of this unit on this bench, so there is nothing to compare "
            "it with yet. Take another snapshot after the repair and compare then.");
  EXPECT_EQ(b.model->repair_model().compare_offer(), earlier);
  EXPECT_EQ(b.count("compare"), 1u);
  EXPECT_EQ(b.model->repair_model().compare_window_request(), 1);

  // A failing listing shows its error and leaves the open comparison too.
  TestAccess::set_snapshots(b.model->readings(), 
      {{kUnit, std::make_shared<findings::snapshot::DiagnosticSnapshot>(
                   *b.model->repair_model().compare_offer()->current())}});
  b.model->repair_model().compare_with_previous(kUnit);
  b.refuse("saved_snapshots", "the captures folder is gone", 3);
  ASSERT_TRUE(b.settled());
  EXPECT_EQ(*b.model->error_message(), "the captures folder is gone");
  EXPECT_EQ(b.model->repair_model().compare_offer(), earlier);

  // Without a reading, or without a line, nothing is asked.
  TestAccess::set_snapshots(b.model->readings(), {});
  b.model->repair_model().compare_with_previous(kUnit);
  TestAccess::set_client(*b.model, nullptr);
  b.model->repair_model().compare_with_previous(kUnit);
  EXPECT_EQ(b.count("saved_snapshots"), 3u);
}

TEST(CompareWithEarlierVisits,
     ALateAnswerChangesNothingOnceTheWindowClosedOrAnotherVisitWasPicked) {
  CompareBench b;
  auto state = b.opened(kVisits);
  b.model->repair_model().compare(kVisits[2].path.string());
  b.model->repair_model().compare(kVisits[3].path.string());
  b.answer("compare", comparison_of(kVisits[3]), 3);
  ASSERT_TRUE(wait_until([&] { return state->comparison() == comparison_of(kVisits[3]); }));
  // The earlier pick answers last: the window keeps the chosen visit's comparison.
  b.line->asked[b.line->asked.size() - 2].pending<Comparison>().complete(comparison_of(kVisits[2]));
  ASSERT_TRUE(b.settled());
  EXPECT_EQ(state->chosen(), kVisits[3]);
  EXPECT_EQ(state->comparison(), comparison_of(kVisits[3]));

  b.model->repair_model().compare(kVisits[1].path.string());
  TestAccess::set_compare_offer(b.model->repair_model(), nullptr);  // the window closes
  b.answer("compare", comparison_of(kVisits[1]), 4);
  ASSERT_TRUE(b.settled());
  EXPECT_EQ(state->comparison(), comparison_of(kVisits[3]));
  EXPECT_FALSE(b.model->repair_model().compare_offer());
  b.model->repair_model().compare(kVisits[2].path.string());
  EXPECT_EQ(b.count("compare"), 4u) << "no window, nothing to compare";
}

// A snapshot in the unit's folder that does not read: the window says some
// of the unit's history could not be read, and with no earlier visit that
// reads, so does the message; the file is left as it was.
TEST(CompareWithEarlierVisits, UnreadableHistoryIsSaid) {
  const auto store = stores::captures::Captures::for_user();
  ASSERT_TRUE(store);
  const auto damaged = store->unit_folder(uid_of(kUnit)) / "20200101T000000Z-snapshot.json";
  std::filesystem::create_directories(damaged.parent_path());
  { std::ofstream(damaged, std::ios::binary) << "{\"taken_at"; }

  CompareBench b;
  auto state = b.opened(kVisits);
  ASSERT_TRUE(state);
  ASSERT_TRUE(wait_until([&] { return state->unreadable() == 1u; })) << state->unreadable();

  auto current = std::make_shared<findings::snapshot::DiagnosticSnapshot>();
  current->uid = uid_of(kUnit);
  current->taken_at_unix_ms = 1 * kDay;
  TestAccess::set_snapshots(b.model->readings(), {{kUnit, current}});
  b.model->repair_model().compare_with_previous(kUnit);
  b.answer("saved_snapshots", kVisits, 2);
  ASSERT_TRUE(b.settled());
  ASSERT_TRUE(b.model->error_message());
  EXPECT_EQ(*b.model->error_message(),
            "There is no earlier report of this unit to compare it with: some of its history could not be read "
            "(one snapshot in its folder).");
  std::ifstream kept(damaged, std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "{\"taken_at");
}

}  // namespace compare_test
}  // namespace veltrix::appmodel::repair_test
