// What the technician does in a sheet reaches only the sheet still open: a
// choice, a question or an edit made as a sheet closes (a late click, a
// start-up step) neither reopens it nor signals, and an edit of an earlier
// opening of the Share sheet never lands in the next one.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "repair/fake_bench.hpp"
#include "veltrix/appmodel/library/library_model.hpp"
#include "veltrix/appmodel/repair/repair_model.hpp"
#include "veltrix/testing/qt/test_access.hpp"

namespace veltrix::appmodel::repair_test {
namespace open_sheet_edits_test {

using tasks::template_::SavedTemplate;

// The path follows from the name, so two standards with different names differ in both fields and
// compare unequal.
SavedTemplate standard(const std::string& name) {
  SavedTemplate filed;
  filed.path = "/bench/captures/templates/" + name + ".json";
  filed.name = name;
  return filed;
}

// The UID fills the first two fields, so candidates differ by UID and by whether they are chosen.
TemplateCandidate candidate(const std::string& uid, bool chosen) {
  return TemplateCandidate{uid, uid, "", std::nullopt, chosen};
}

// One action on a closed sheet. Storing the steps as functions lets sheets of the library model
// and of the repair model go through the same loop.
struct ClosedCase {
  const char* what;
  // Counts the sheet's change signals into `changes`.
  std::function<void(AppModel&, int& changes)> watch;
  std::function<void(AppModel&)> act;
  // Tells whether the sheet has a state; it is read after the action, to show that the action
  // didn't create one.
  std::function<bool(const AppModel&)> open;
};

// A new bench opens none of these sheets, so every action here meets a closed one. Both halves
// matter: the state must stay empty, and no change signal may be sent even though nothing changed.
TEST(OpenSheetEdits, NothingReachesASheetOnceClosed) {
  const std::vector<ClosedCase> cases = {
      {"a parameter table expanded",
       [](AppModel& m, int& n) {
         QObject::connect(&m.library_model(), &LibraryModel::pid_library_sheet_changed,
                          [&n] { ++n; });
       },
       [](AppModel& m) { m.library_model().expand_pid_table("tables/acme.json"); },
       [](const AppModel& m) { return m.library_model().pid_library_sheet().has_value(); }},
      {"the Share sheet typed into",
       [](AppModel& m, int& n) {
         QObject::connect(&m.library_model(), &LibraryModel::share_changed,
                          [&n] { ++n; });
       },
       [](AppModel& m) { m.library_model().edit_share(ShareState{}); },
       [](const AppModel& m) { return m.library_model().share().has_value(); }},
      {"a unit chosen for the template",
       [](AppModel& m, int& n) {
         QObject::connect(&m.repair_model(), &RepairModel::template_sheet_changed,
                          [&n] { ++n; });
       },
       [](AppModel& m) { m.repair_model().choose_template_unit("7FF1:00000042", false); },
       [](const AppModel& m) { return m.repair_model().template_sheet().has_value(); }},
      {"a standard asked about",
       [](AppModel& m, int& n) {
         QObject::connect(&m.repair_model(), &RepairModel::standards_changed,
                          [&n] { ++n; });
       },
       [](AppModel& m) { m.repair_model().ask_delete_standard(standard("dimmer")); },
       [](const AppModel& m) { return m.repair_model().standards().has_value(); }},
      {"the question cancelled",
       [](AppModel& m, int& n) {
         QObject::connect(&m.repair_model(), &RepairModel::standards_changed,
                          [&n] { ++n; });
       },
       [](AppModel& m) { m.repair_model().cancel_delete_standard(); },
       [](const AppModel& m) { return m.repair_model().standards().has_value(); }},
  };
  for (const ClosedCase& c : cases) {
    SCOPED_TRACE(c.what);
    int changes = 0;  // outlives the model, whose signals it counts
    FakeBench b;
    // Connected before the action, or a signal sent during it would go uncounted.
    c.watch(*b.model, changes);
    c.act(*b.model);
    EXPECT_FALSE(c.open(*b.model)) << "the sheet stays closed";
    EXPECT_EQ(changes, 0);
  }
}

// Goes through the sheets in turn, setting each one's state directly and comparing the whole state
// after an edit, so a field changed by accident fails the test as well.
TEST(OpenSheetEdits, EachEditChangesOnlyWhatTheTechnicianChanged) {
  int changes = 0;  // outlives the model, whose signals it counts
  FakeBench b;
  LibraryModel& library = b.model->library_model();
  RepairModel& repair = b.model->repair_model();

  PidLibraryState tables;
  // The id marks one opening of the sheet; as part of the compared state, it must come through an
  // edit unchanged.
  tables.id = QUuid::createUuid();
  tables.inventory = std::make_shared<const knowledge::library::Inventory>();
  TestAccess::set_pid_library_sheet(library, tables);
  library.expand_pid_table("tables/acme.json");
  tables.expanded = "tables/acme.json";
  EXPECT_EQ(library.pid_library_sheet(), tables) << "the listing and the opening are kept";
  // No path collapses the expanded table, and the rest of the state has to stay.
  library.expand_pid_table(std::nullopt);
  tables.expanded.reset();
  EXPECT_EQ(library.pid_library_sheet(), tables);

  ShareState shown;
  shown.id = QUuid::createUuid();
  TestAccess::set_share(library, shown);
  ShareState earlier;
  // A second id stands for another opening. Both edits carry the search "spot", so the id alone
  // decides that this one is dropped and the later one is taken.
  earlier.id = QUuid::createUuid();
  earlier.search = "spot";
  library.edit_share(earlier);
  EXPECT_EQ(library.share(), shown) << "an earlier opening's edit is dropped";
  shown.search = "spot";
  library.edit_share(shown);
  EXPECT_EQ(library.share(), shown);

  TemplateState sheet;
  sheet.uid = "4D50:0A1B2C3D";
  // Both start chosen, so leaving out the second also shows that the first keeps its choice.
  sheet.candidates = {candidate("7FF1:00000042", true), candidate("7FF1:00000043", true)};
  TestAccess::set_template_sheet(repair, sheet);
  repair.choose_template_unit("7FF1:00000043", false);
  sheet.candidates[1].chosen = false;
  EXPECT_EQ(repair.template_sheet(), sheet) << "only that unit is left out";
  // Connected only after the edit that does change the sheet, so the count covers just the unit
  // that isn't offered.
  QObject::connect(&repair, &RepairModel::template_sheet_changed, [&changes] { ++changes; });
  repair.choose_template_unit("7FF1:00000099", false);
  EXPECT_EQ(changes, 0) << "a unit not offered changes nothing";

  StandardsState filed;
  filed.filed = {standard("dimmer"), standard("spot")};
  filed.loading = false;
  TestAccess::set_standards(repair, filed);
  // The second entry is asked about, so a model that took the first one regardless would fail the
  // check.
  repair.ask_delete_standard(filed.filed[1]);
  ASSERT_TRUE(repair.standards());
  EXPECT_EQ(repair.standards()->deleting, filed.filed[1]);
  // Cancelling withdraws only the question: the state must equal the one set at the start, with
  // both standards still listed.
  repair.cancel_delete_standard();
  EXPECT_EQ(repair.standards(), filed) << "cancelled, the list stays as it was";
}

}  // namespace open_sheet_edits_test
}  // namespace veltrix::appmodel::repair_test
