// The library steps on the model's clock: the parameter library step's
// wait for the connection dialog (and its limit), the table it opens for
// "expand", and the standards step's "forget", which only asks, and its
// exact words.

#include "veltrix/testing/qt/test_access.hpp"
#include "veltrix/ui/startup/library_steps.hpp"

#include <gtest/gtest.h>

#include "fake_line_fixture.hpp"
#include "startup/virtual_time.hpp"
#include "veltrix/appmodel/connect/connect_model.hpp"
#include "veltrix/appmodel/library/library_model.hpp"
#include "veltrix/appmodel/repair/repair_model.hpp"
#include "veltrix/testing/env_var.hpp"
#include "veltrix/testing/qt/test_access.hpp"
#include "veltrix/testing/temp_dir.hpp"
#include "veltrix/ui/mainwindow/content_view.hpp"

namespace veltrix::ui {
namespace library_steps_test {

using namespace std::chrono_literals;
using tasks::template_::SavedTemplate;

// A tie goes to the table listed first: /b and /c both hold five parameters, and /b is the answer.
// With no tables there is no fullest one, so the result is empty.
TEST(LibraryStepValues, TheFullestTableIsTheFirstOfEquals) {
  knowledge::library::Inventory inventory;
  EXPECT_EQ(fullest_table(inventory), std::nullopt);
  const std::pair<const char*, int> tables[] = {{"/a", 2}, {"/b", 5}, {"/c", 5}, {"/d", 0}};
  for (auto [path, pids] : tables) {
    knowledge::library::LoadedTable table;
    table.path = path;
    // Only the number of parameters is compared, so default entries will do.
    table.pids.resize(static_cast<std::size_t>(pids));
    inventory.tables.push_back(table);
  }
  EXPECT_EQ(fullest_table(inventory), "/b");
}

// Runs one step at a time, the way a script variable would. The steps are looked up by variable
// name and act on the fixture's model, while its clock moves only as far as a test passes time.
class LibraryStepsTest : public appmodel::FakeLineFixture {
 protected:
  testing::TempDir data;
  // Declared after the directory because its value is read from it; the variable also goes before
  // the directory does.
  testing::EnvVar data_home{"XDG_DATA_HOME", data.path().c_str()};
  ScriptSteps steps;
  void SetUp() override {
    FakeLineFixture::SetUp();
    add_library_steps(steps);
  }
  // The lookup is dereferenced unchecked, so the variable must be one that add_library_steps
  // registers.
  void run(const char* variable, const char* value) {
    StepContext context;
    context.value = QString::fromLatin1(value);
    (*steps.find(QString::fromLatin1(variable)))(StepHost{model.get(), nullptr}, std::move(context));
  }
  void pass(std::chrono::milliseconds time) { ui::pass(*env.clock, time); }
};

TEST_F(LibraryStepsTest, TheLibraryStepWaitsForTheConnectionDialogAtMostTenSeconds) {
  for (bool closes : {true, false}) {
    // The round before left its sheet open, which would satisfy the wait below at once.
    appmodel::TestAccess::set_pid_library_sheet(model->library_model(), std::nullopt);
    appmodel::TestAccess::set_show_connect(model->connect_model(), true);
    run("VELTRIX_AUTO_PIDS", "1");
    pass(1500ms);
    EXPECT_FALSE(model->library_model().pid_library_sheet())
        << "not while the connection dialog shows";
    if (closes) appmodel::TestAccess::set_show_connect(model->connect_model(), false);
    // A closed dialog lets the step go on within 200 ms. One that stays open holds it to the
    // limit, and 1.5 s + 10 s = 11.5 s is past that.
    pass(closes ? 200ms : 10s);
    ASSERT_TRUE(testing::wait_until([&] {
      return model->library_model().pid_library_sheet().has_value();
    })) << closes;
    ASSERT_TRUE(testing::wait_until([&] { return !model->busy(); }));
  }
}

TEST_F(LibraryStepsTest, ForgetAsksAboutTheFirstStandardAndWordsAreExact) {
  SavedTemplate first, second;
  first.name = "acme-spot";
  first.path = "/t/acme-spot.json";
  second.name = "acme-wash";
  second.path = "/t/acme-wash.json";
  line->answer("captures_dir", std::optional<std::string>("/t"));
  line->answer("saved_templates", std::vector<SavedTemplate>{first, second});
  // Only the exact lower-case word asks. The other two values still open the standards sheet, but
  // leave nothing up for deletion.
  for (const char* value : {"forget", "Forget", "1"}) {
    appmodel::TestAccess::set_standards(model->repair_model(), std::nullopt);
    run("VELTRIX_AUTO_STANDARDS", value);
    pass(900ms);
    EXPECT_FALSE(model->repair_model().standards()) << "a second first";
    // 900 ms + 200 ms = 1.1 s, just past the second the step waits before it opens the sheet.
    pass(200ms);
    ASSERT_TRUE(testing::wait_until([&] {
      return model->repair_model().standards() && !model->repair_model().standards()->loading;
    })) << value;
    // Gives the question time to appear after loading, so that its absence for the other values
    // means something.
    pass(200ms);
    ASSERT_EQ(model->repair_model().standards()->filed.size(), 2u);
    if (QLatin1String(value) == QLatin1String("forget")) {
      ASSERT_TRUE(model->repair_model().standards()->deleting) << "asked";
      EXPECT_EQ(model->repair_model().standards()->deleting->name, "acme-spot");
    } else {
      EXPECT_FALSE(model->repair_model().standards()->deleting) << value;
    }
  }
  EXPECT_EQ(count("delete_template"), 0u) << "nothing is forgotten without the answer";
}

}  // namespace library_steps_test
}  // namespace veltrix::ui
