// The address and mode sheet: when it may open, the personalities read for
// it, and the write: personality first, the address only after it took, the
// unit read again in every case.

#include <gtest/gtest.h>

#include "change/change_fixture.hpp"
#include "veltrix/appmodel/change/change_model.hpp"
#include "veltrix/appmodel/monitor/monitor_model.hpp"
#include "veltrix/appmodel/output/output_model.hpp"
#include "veltrix/appmodel/reading/readings.hpp"
#include "veltrix/testing/qt/settle.hpp"
#include "veltrix/testing/qt/test_access.hpp"

namespace veltrix::appmodel::change_test {
namespace address_and_mode_test {

using tasks::edit::EditOutcome;
using tasks::edit::EditReport;
using tasks::edit::EditSetting;

// A report as the line would answer a write of one setting, always for kUnit. The outcome is the
// caller's choice, so a refusal is an ordinary answer here and not a failed call.
EditReport report(EditSetting setting, std::uint16_t wanted, EditOutcome outcome) {
  EditReport r;
  r.uid = *rdm::Uid::parse(kUnit);
  r.setting = setting;
  r.wanted = wanted;
  r.outcome = outcome;
  return r;
}

// Steps shared by the tests: open the sheet, type into it, and answer the read that follows a
// write. typed() needs an open sheet, because it copies the current edit and changes only two
// fields, keeping the rest as the model left it.
class AddressAndMode : public ChangeFixture {
 protected:
  // Opens the sheet on a unit at 10 in personality 1 of `count`.
  void opened(std::uint8_t count = 1) {
    read_as(reading(10, 1, count));
    model->change_model().edit_config();
    // A failed assertion here returns from this helper only; the calling test goes on.
    ASSERT_TRUE(model->change_model().config_edit());
  }
  void typed(const std::string& address, std::int64_t personality) {
    ConfigEdit edit = *model->change_model().config_edit();
    edit.new_address = address;
    edit.new_personality = personality;
    TestAccess::set_config_edit(model->change_model(), edit);
  }
  // Answers the read that follows every write.
  void read_again() {
    // The read is asked only after the writes have been answered, and those answers arrive
    // asynchronously, so it may not be there yet.
    ASSERT_TRUE(wait_until([&] { return !line->snapshots_asked.empty(); }));
    // Address 20 and personality 2 of 3 differ from what opened() set up, so a test can tell the
    // new reading from the old one.
    line->snapshots_asked.back().complete(reading(20, 2, 3));
    ASSERT_TRUE(wait_until([&] { return !model->busy(); }));
  }
};

// The first case is a model in which the action is open; every other case changes one thing from
// there and expects it closed.
TEST_F(AddressAndMode, TheActionIsOpenOnlyForAPlacedUnitOnAnIdleLine) {
  struct Case {
    const char* what;
    std::function<void(AppModel&)> set;
    bool open;
  };
  const std::vector<Case> cases = {
      {"a read unit on an idle line", [](AppModel&) {}, true},
      {"nothing selected", [](AppModel& m) { TestAccess::set_selected_uid(m, std::nullopt); }, false},
      {"not read", [](AppModel& m) { TestAccess::set_snapshots(m.readings(), {}); }, false},
      {"no footprint",
       [](AppModel& m) {
         // The last argument is the footprint. A unit that takes up no channels has no address to
         // edit.
         TestAccess::set_snapshots(m.readings(), {{kUnit, reading(10, 1, 1, 0)}});
       },
       false},
      {"no start address",
       [](AppModel& m) {
         // 0xFFFF is the reading's value for a unit without a start address, not an address out of
         // range.
         TestAccess::set_snapshots(m.readings(), {{kUnit, reading(0xFFFF)}});
       },
       false},
      {"busy", [](AppModel& m) { TestAccess::set_busy(m, true); }, false},
      {"a load test",
       [](AppModel& m) {
         // The load hold sits on a monitor's record, so a record has to be made and given to the
         // monitor model first.
         auto record = std::make_shared<MonitorState>(kUnit, nullptr, std::chrono::seconds(2));
         TestAccess::set_load(*record, tasks::load::LoadHold{});
         TestAccess::set_monitor(m.monitor_model(), record);
       },
       false},
      {"levels held",
       [](AppModel& m) { TestAccess::set_dmx_hold(m.output_model(), tasks::output::HoldReport{}); },
       false},
      {"a channel walk", [](AppModel& m) { TestAccess::set_channel_walk(m.output_model(), ChannelWalkState{}); },
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new model for each case keeps a busy flag or hold from one case out of the next. The
    // working state is set first, and the case's own change is applied last so that it is not
    // overwritten.
    AppModel fresh(env.services());
    TestAccess::set_client(fresh, line);
    TestAccess::set_fixtures(fresh, model->fixtures());
    TestAccess::set_selected_uid(fresh, std::string(kUnit));
    TestAccess::set_snapshots(fresh.readings(), {{kUnit, reading(10)}});
    c.set(fresh);
    EXPECT_EQ(fresh.change_model().can_edit_config(), c.open);
  }
}

// The list of personalities is asked for only when the unit reports more than one. With one, the
// sheet is ready at once, the line is not made busy, and the description falls back to the number.
TEST_F(AddressAndMode, ASinglePersonalityIsNotReadSeveralAreAndAFailedReadIsShownInTheSheet) {
  opened(1);
  EXPECT_EQ(model->change_model().config_edit()->new_address, "10");
  EXPECT_EQ(model->change_model().config_edit()->footprint, 16);
  EXPECT_EQ(model->change_model().config_edit()->describe(1), "Personality 1");
  EXPECT_EQ(count("personalities"), 0u);
  EXPECT_FALSE(model->busy());

  TestAccess::set_config_edit(model->change_model(), std::nullopt);
  opened(3);
  // The third name is empty on purpose: the list is expected in the sheet exactly as it was
  // answered.
  tasks::edit::Personalities listed{1, {{1, 16, "Basic"}, {2, 8, "Compact"}, {3, 30, ""}}};
  answer_last("personalities", listed);
  ASSERT_TRUE(wait_until([&] { return !model->busy(); }));
  EXPECT_EQ(model->change_model().config_edit()->personalities, listed);

  TestAccess::set_config_edit(model->change_model(), std::nullopt);
  opened(3);
  last("personalities").fail(client::ClientError("no reply"));
  ASSERT_TRUE(wait_until([&] { return !model->busy(); }));
  // The failure is shown inside the sheet, which stays open, and the model's error message stays
  // empty.
  EXPECT_EQ(model->change_model().config_edit()->list_problem, "no reply");
  EXPECT_FALSE(model->error_message());
}

// Closed and opened again for the same unit while the first opening's list
// is still being read (another action cleared busy meanwhile): however the
// first read ends, late, it is the first opening's and never shows in the
// sheet open now, which takes only its own.
TEST_F(AddressAndMode, AnEarlierOpeningsLateListNeverReachesTheSheetOpenedAgain) {
  const tasks::edit::Personalities first{1, {{1, 16, "Basic"}, {2, 8, "Compact"}}};
  // The lists share their first entry and differ in the second, so the final comparison shows
  // which read filled the sheet.
  const tasks::edit::Personalities second{1, {{1, 16, "Basic"}, {3, 30, "Full"}}};
  struct Case {
    const char* name;
    std::function<void(testing::FakeLineClient::Asked&)> late;
  };
  const std::vector<Case> cases = {
      {"the first list answered late",
       [&](testing::FakeLineClient::Asked& read) {
         read.pending<tasks::edit::Personalities>().complete(first);
       }},
      {"the first read failed late",
       [](testing::FakeLineClient::Asked& read) { read.fail(client::ClientError("no reply")); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestAccess::set_config_edit(model->change_model(), std::nullopt);
    // Clears what the previous case may have left, so that opening the sheet starts from an idle
    // line.
    TestAccess::set_busy(*model, false);
    opened(3);
    // Held in a variable of its own, because last() will name the second read once the sheet is
    // opened again.
    testing::FakeLineClient::Asked reading_first = last("personalities");
    TestAccess::set_config_edit(model->change_model(), std::nullopt);
    TestAccess::set_busy(*model, false);  // another action ended meanwhile
    opened(3);
    testing::FakeLineClient::Asked reading_second = last("personalities");
    c.late(reading_first);
    // Lets the late answer run its course, so the two empty fields below show that it was dropped
    // and not that it was still on its way.
    ASSERT_TRUE(testing::settled());
    ASSERT_TRUE(model->change_model().config_edit());
    EXPECT_FALSE(model->change_model().config_edit()->personalities);
    EXPECT_FALSE(model->change_model().config_edit()->list_problem);
    // The second read still has to work after the late one was dropped, so the sheet has not
    // stopped listening altogether.
    reading_second.pending<tasks::edit::Personalities>().complete(second);
    ASSERT_TRUE(wait_until([&] { return model->change_model().config_edit()->personalities.has_value(); }));
    EXPECT_EQ(model->change_model().config_edit()->personalities, second);
  }
}

// Both values differ from the unit's 10 and 1, so two writes are due. The address depends on the
// personality having taken, so a refusal ends the sequence before set_address, and the unit is
// still read again.
TEST_F(AddressAndMode, ThePersonalityGoesFirstAndARefusedOneLeavesTheAddressUnsent) {
  opened(3);
  answer_last("personalities", tasks::edit::Personalities{1, {{1, 16, {}}, {2, 8, {}}}});
  ASSERT_TRUE(wait_until([&] { return !model->busy(); }));
  typed("100", 2);
  model->change_model().apply_config_edit();
  // Set as soon as apply is called, before any answer; the second apply below is held back while
  // it runs.
  EXPECT_TRUE(model->change_model().config_edit()->running);
  model->change_model().apply_config_edit();
  EXPECT_EQ(count("set_personality"), 1u) << "a second apply while one runs does nothing";
  answer_last("set_personality", report(EditSetting::Personality, 2, EditOutcome::Refused));
  read_again();
  EXPECT_EQ(count("set_address"), 0u);
  // The refusal is kept as a result in the open sheet; the address that was not sent leaves none.
  ASSERT_EQ(model->change_model().config_edit()->results.size(), 1u);
  EXPECT_FALSE(model->change_model().config_edit()->running);
}

TEST_F(AddressAndMode, BothAreWrittenInOrderAndTheUnitIsReadAgain) {
  opened();
  // The spaces around the address are dropped: " 100 " is sent as the number 100.
  typed(" 100 ", 2);
  model->change_model().apply_config_edit();
  // Checked while the personality is still unanswered, which shows that the address waits and is
  // not sent alongside.
  EXPECT_EQ(count("set_address"), 0u);
  answer_last("set_personality", report(EditSetting::Personality, 2, EditOutcome::Changed));
  // The address goes out only once the personality's answer has been handled, so the test has to
  // wait for the call to appear.
  ASSERT_TRUE(wait_until([&] { return line->last("set_address"); }));
  EXPECT_EQ((last("set_address").arguments<std::string, std::int64_t>()),
            std::make_tuple(std::string(kUnit), std::int64_t{100}));
  answer_last("set_address", report(EditSetting::Address, 100, EditOutcome::Changed));
  read_again();
  EXPECT_EQ(model->change_model().config_edit()->results.size(), 2u);
}

// "10" and 1 are what the unit already has, so neither write is sent, yet apply still ends with a
// read of the unit.
TEST_F(AddressAndMode, NothingChangedWritesNothingButStillReadsTheUnit) {
  opened();
  typed("10", 1);
  model->change_model().apply_config_edit();
  read_again();
  EXPECT_EQ(count("set_personality") + count("set_address"), 0u);
  EXPECT_TRUE(model->change_model().config_edit()->results.empty());
  // 20 is the address given by read_again(), so the stored reading was replaced by the new one.
  EXPECT_EQ(model->readings().snapshots().at(kUnit)->config.start_address, 20);
}

// The personality stays at 1, so the address is the first write sent. A call that fails is handled
// differently from a refused one: the sheet closes, the message goes to the model, and no further
// read is asked.
TEST_F(AddressAndMode, AFailedWriteClosesTheSheetAndShowsTheFailure) {
  opened();
  typed("100", 1);
  model->change_model().apply_config_edit();
  last("set_address").fail(client::ClientError("the line went quiet"));
  ASSERT_TRUE(wait_until([&] { return !model->busy(); }));
  EXPECT_FALSE(model->change_model().config_edit());
  EXPECT_EQ(model->error_message(), "the line went quiet");
  EXPECT_TRUE(line->snapshots_asked.empty());
}

}  // namespace address_and_mode_test
}  // namespace veltrix::appmodel::change_test
