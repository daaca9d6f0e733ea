// The parameter library on a fake line: the check each connection starts,
// replaced by the next connection's (whose answer alone may offer), the
// skipped version that hides an automatic offer but not one asked for, the
// settings switch, the stale notice, and the library's address.

#include <gtest/gtest.h>

#include <QtCore/QFuture>

#include "pids/fake_bench.hpp"
#include "veltrix/appmodel/connect/connect_model.hpp"
#include "veltrix/appmodel/library/library_model.hpp"
#include "veltrix/appmodel/settings.hpp"
#include "veltrix/testing/qt/settle.hpp"
#include "veltrix/testing/qt/test_access.hpp"

namespace veltrix::appmodel {
namespace pid_library_test {

using client::PidLibrary;
using knowledge::library::Version;
using text::Message;
using testing::wait_until;

// The tests follow when a library check is asked, which answer may change the model, and what is
// left in the settings, the stale notice and the sheet. FakeBench keeps the checks pending in the
// order asked, so a test calls the model, completes or fails checks[n], and lets the work settle
// before it looks. An entry exists only once the model has asked, so a test that connects waits
// for the count first. check_pid_library is the automatic check and check_pid_library_now the one
// asked for; they differ in how they treat a skipped version and a failure.
PidLibrary::Update update_to(Version version) {
  PidLibrary::Update offer;
  offer.available.version = version;
  return offer;
}

// A line that answers what adopting asks before the library check.
std::shared_ptr<testing::FakeLineClient> adopting_line() {
  auto line = std::make_shared<testing::FakeLineClient>();
  // These calls come before the check, so one left pending would hold adoption up and the check
  // waited for below would not be asked.
  line->answer("can_send_dmx", false);
  line->answer("set_locale");
  line->answer("load_pid_library", std::uint32_t{3});
  return line;
}

// The connector hands back a future that is already complete, so adoption is what remains to be
// waited for. The line is captured by value, which shares its ownership for as long as the
// connector is held.
void connect(AppModel& model, std::shared_ptr<testing::FakeLineClient> line) {
  model.connect_model().connect("Fake", std::nullopt,
                                [line] { return QtFuture::makeReadyFuture<LineClientPtr>(line); });
}

TEST(PidLibraryCheck, ASecondConnectionDropsTheFirstConnectionsCheck) {
  // A client set directly, as the bench does by default, asks for no check: the test of skipped
  // versions counts 1 after its own first call. Here the check has to come from connecting, so the
  // bench starts without a client.
  FakeBench bench(false);
  AppModel& model = *bench.model;
  // Both lines are listed in the bench so that its destructor can fail the calls still open on
  // either of them.
  bench.lines = {adopting_line(), adopting_line()};

  connect(model, bench.lines[0]);
  ASSERT_TRUE(wait_until([&] { return bench.checks.size() == 1; }));
  // The handle is kept so that the first check can still be asked whether it was cancelled after
  // the model has moved on to the second.
  const auto first = model.library_model().pid_library_check();
  ASSERT_TRUE(first);
  const auto loaded = bench.lines[0]->last("load_pid_library")->arguments<PidLibrary>();
  // rfind with position 0 can match at the start alone, so a result of 0 means the user folder
  // lies under the bench's data folder.
  EXPECT_EQ(std::get<0>(loaded).user.rfind(bench.data.path().string(), 0), 0u)
      << "the tables of the user's folder are loaded";
  EXPECT_EQ(std::get<0>(loaded).timeout, 5.0);

  connect(model, bench.lines[1]);
  ASSERT_TRUE(wait_until([&] { return bench.checks.size() == 2; }));
  EXPECT_TRUE(first->cancelled());
  EXPECT_NE(model.library_model().pid_library_check(), first);

  // Cancelling the check does not take back the request, so its answer can still arrive late. It
  // must neither make an offer nor record a time of checking.
  bench.checks[0].complete(update_to({20240501, 1}));
  // Nothing is expected to change, so there is no condition to wait for; the test settles first
  // and then looks for the absence.
  ASSERT_TRUE(testing::settled());
  EXPECT_FALSE(model.library_model().pid_library_offer())
      << "the replaced check's answer is dropped";
  EXPECT_FALSE(bench.test.settings->number("checkedPidLibraryAt"));

  bench.checks[1].complete(update_to({20240502, 4}));
  ASSERT_TRUE(wait_until([&] { return model.library_model().pid_library_offer().has_value(); }));
  EXPECT_EQ(model.library_model().pid_library_offer()->update.available.version,
            (Version{20240502, 4}));
  EXPECT_TRUE(bench.test.settings->number("checkedPidLibraryAt"));
  EXPECT_FALSE(model.error_message()) << "the automatic check shows nothing";
}

TEST(PidLibraryCheck, ASkippedVersionHidesOnlyTheAutomaticOffer) {
  struct Case {
    const char* what;
    // Held as JSON and not as text, so that a case can store a value of the wrong type. No value
    // leaves the setting unset.
    std::optional<nlohmann::json> stored;
    bool offered;
  };
  const Version offered{20240501, 7};
  // A skip has to equal the whole version written as date, dot, number: {20240501, 7} is hidden by
  // the text 20240501.7. The JSON number 20240501.7 looks the same but is not a text, so it hides
  // nothing.
  const std::vector<Case> cases{
      {"nothing skipped", std::nullopt, true},
      {"this version skipped", "20240501.7", false},
      {"another number skipped", "20240501.8", true},
      {"another date skipped", "20240502.7", true},
      {"no number", "20240501", true},
      {"not a version", "last week", true},
      {"a number, not a text", 20240501.7, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    FakeBench bench;
    AppModel& model = *bench.model;
    if (c.stored) bench.test.settings->set("skippedPidLibraryVersion", *c.stored);
    model.library_model().check_pid_library();
    ASSERT_EQ(bench.checks.size(), 1u);
    bench.checks[0].complete(update_to(offered));
    ASSERT_TRUE(testing::settled());
    EXPECT_EQ(model.library_model().pid_library_offer().has_value(), c.offered);

    model.library_model().check_pid_library_now();  // asked for: offered whatever was skipped
    ASSERT_EQ(bench.checks.size(), 2u);
    bench.checks[1].complete(update_to(offered));
    ASSERT_TRUE(bench.settled());
    EXPECT_TRUE(model.library_model().pid_library_offer());
  }
}

TEST(PidLibraryCheck, SkippingRemembersTheVersionAndTheSwitchStopsTheCheck) {
  FakeBench bench;
  AppModel& model = *bench.model;
  model.library_model().check_pid_library();
  bench.checks[0].complete(update_to({20231130, 12}));
  ASSERT_TRUE(wait_until([&] { return model.library_model().pid_library_offer().has_value(); }));
  // The skipped version is taken from the offer in place, so the offer has to arrive first.
  // {20231130, 12} is stored as 20231130.12, the form the automatic check compares with.
  model.library_model().skip_pid_library();
  EXPECT_FALSE(model.library_model().pid_library_offer());
  EXPECT_EQ(bench.test.settings->text("skippedPidLibraryVersion"), "20231130.12");

  // Skipping cleared the last offer, so another is put in place; without it the check that the
  // switch clears an earlier offer would pass with nothing to clear.
  TestAccess::set_pid_library_offer(model.library_model(),
      PidLibraryOffer{update_to({20231201, 1})});
  bench.test.settings->set("checkPidLibraryUpdates", false);
  model.library_model().check_pid_library();
  EXPECT_FALSE(model.library_model().pid_library_offer())
      << "an earlier offer is cleared all the same";
  EXPECT_FALSE(model.library_model().pid_library_check());
  EXPECT_EQ(bench.checks.size(), 1u) << "no check is asked";

  bench.test.settings->set("checkPidLibraryUpdates", "no");  // not a flag: on
  model.library_model().check_pid_library();
  EXPECT_EQ(bench.checks.size(), 2u);
}

TEST(PidLibraryCheck, OnlyTheLibrarysOwnErrorsMakeTheStaleNotice) {
  FakeBench bench;
  AppModel& model = *bench.model;
  // This error carries a message with the id pid-library-stale, while the "no network" error below
  // has a plain text alone. That separates the failure that makes the notice from the one that
  // leaves it as it was.
  const client::ClientError stale(
      "the library expired", Message("pid-library-stale", {{"signed", "x"}, {"expires", "y"}}));

  model.library_model().check_pid_library();
  bench.checks[0].fail(stale);
  ASSERT_TRUE(wait_until([&] { return model.library_model().pid_library_stale().has_value(); }));
  EXPECT_TRUE(model.library_model().pid_library_stale_text());
  EXPECT_FALSE(model.error_message()) << "the automatic check shows no banner";
  // Hidden by hand, so that the unrelated failure that follows can be seen to leave the hidden
  // state alone as well as the notice.
  TestAccess::set_pid_library_stale_hidden(model.library_model(), true);

  model.library_model().check_pid_library_now();
  bench.checks[1].fail(client::ClientError("no network"));
  ASSERT_TRUE(bench.settled());
  EXPECT_EQ(model.library_model().pid_library_stale(), stale) << "another error leaves the notice";
  EXPECT_TRUE(model.library_model().pid_library_stale_hidden());
  EXPECT_EQ(model.error_message(), "no network") << "a check asked for shows its failure";

  model.library_model().check_pid_library_now();
  // An empty answer is a success with no update to offer, not a failure. As this check was asked
  // for, the result is also told through error_message.
  bench.checks[2].complete(std::nullopt);
  ASSERT_TRUE(bench.settled());
  EXPECT_FALSE(model.library_model().pid_library_stale()) << "a check that succeeds clears it";
  EXPECT_EQ(model.error_message(), "The PID library is current.");

  // No notice is set and no check is pending at this point, so the call has to make the notice
  // itself, and show it though one was hidden earlier.
  model.library_model().show_pid_library_stale_for_capture();
  ASSERT_TRUE(model.library_model().pid_library_stale() &&
              model.library_model().pid_library_stale()->core());
  EXPECT_EQ(model.library_model().pid_library_stale()->core()->id(), "pid-library-stale");
  EXPECT_FALSE(model.library_model().pid_library_stale_hidden());
}

TEST(PidLibrarySheet, OpensAtOnceAndListsTheLibrary) {
  FakeBench bench;
  AppModel& model = *bench.model;
  bench.test.settings->set("checkedPidLibraryAt", 1'700'000'000.5);
  model.library_model().show_pid_library();
  // Looked at without a wait, because the sheet opens within show_pid_library; its inventory is
  // looked for after the work has settled.
  ASSERT_TRUE(model.library_model().pid_library_sheet());
  const QUuid first = model.library_model().pid_library_sheet()->id;
  // The setting holds seconds with a fraction, and the half second must survive: 1'700'000'000.5 s
  // becomes 1'700'000'000'500 ms.
  EXPECT_EQ(model.library_model().pid_library_sheet()->checked_at,
            std::chrono::system_clock::time_point(std::chrono::milliseconds(1'700'000'000'500)));
  ASSERT_TRUE(bench.settled());
  ASSERT_TRUE(model.library_model().pid_library_sheet());
  EXPECT_TRUE(model.library_model().pid_library_sheet()->inventory) << "an empty library lists";
  EXPECT_FALSE(model.error_message());
  // The listing is handed on as made, never copied: opening an entry, and
  // every copy of the sheet's state, share it.
  const knowledge::library::Inventory* listed = model.library_model().pid_library_sheet()->inventory.get();
  model.library_model().expand_pid_table("tables/acme.json");
  EXPECT_EQ(model.library_model().pid_library_sheet()->expanded, "tables/acme.json");
  EXPECT_EQ(model.library_model().pid_library_sheet()->inventory.get(), listed);

  TestAccess::set_pid_library_sheet(model.library_model(), std::nullopt);
  // A stored 0 reads as no check at all, not as a time at the epoch.
  bench.test.settings->set("checkedPidLibraryAt", 0);
  model.library_model().show_pid_library();
  ASSERT_TRUE(model.library_model().pid_library_sheet());
  EXPECT_NE(model.library_model().pid_library_sheet()->id, first) << "each opening is its own";
  EXPECT_FALSE(model.library_model().pid_library_sheet()->checked_at) << "never checked";
  ASSERT_TRUE(bench.settled());
}

TEST(PidLibraryCheck, TheAddressComesFromTheEnvironmentWhenItNamesOne) {
  FakeBench bench;
  struct Case {
    const char* value;
    std::string url;
  };
  for (const auto& c : std::vector<Case>{{nullptr, PidLibrary::default_url()},
                                         {"", PidLibrary::default_url()},
                                         {"http://127.0.0.1:9/library/", "http://127.0.0.1:9/library/"}}) {
    // The variable is set after the model was built, so pid_library() has to read it when called
    // and not keep an address from construction.
    testing::EnvVar url("VELTRIX_PID_LIBRARY_URL", c.value);
    ASSERT_TRUE(bench.model->library_model().pid_library());
    EXPECT_EQ(bench.model->library_model().pid_library()->url, c.url);
  }
  // HOME is the usual fallback for XDG_DATA_HOME, so both have to go before no folder can be
  // found. Declared after the bench, these two end before it does.
  testing::EnvVar no_data("XDG_DATA_HOME", nullptr);
  testing::EnvVar no_home("HOME", nullptr);
  EXPECT_FALSE(bench.model->library_model().pid_library());
  bench.model->library_model().show_pid_library();
  EXPECT_FALSE(bench.model->library_model().pid_library_sheet());
  EXPECT_EQ(bench.model->error_message(), "No table folder on this machine (no home directory).");
}

}  // namespace pid_library_test
}  // namespace veltrix::appmodel
