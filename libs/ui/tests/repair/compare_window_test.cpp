// The compare window: the visit labels and the summary as tables, and the
// window offscreen: the unit, the badge, the earlier visits, the changes or
// "Nothing changed…", a new unit's comparison replacing the old one, and
// the window going with the model's offer.

#include "veltrix/testing/qt/test_access.hpp"
#include "veltrix/ui/repair/compare_window.hpp"

#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QLocale>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>

#include "model_fixture.hpp"
#include "veltrix/appmodel/repair/repair_model.hpp"
#include "veltrix/ui/repair/compare_texts.hpp"
#include "veltrix/ui/toolbox/severity_dot.hpp"
#include "veltrix/ui/toolbox/view_time.hpp"

namespace veltrix::ui {
namespace compare_window_test {

using appmodel::CompareState;
using findings::assess::Severity;
using findings::compare::Change;
using findings::compare::Comparison;
using findings::compare::SnapshotRef;

constexpr std::uint64_t kMarch = 1772632800000;  // 2026-03-04 14:00 UTC
// One hour in milliseconds, 3,600,000, the unit the snapshot times and elapsed times use.
constexpr std::uint64_t kHour = 3600 * 1000;

// Every visit carries the same UID, even those in a comparison said to be between two units. The
// tests tell those apart by the same_unit flag alone.
SnapshotRef visit(std::uint64_t at, Severity rollup = Severity::Ok) {
  SnapshotRef ref;
  ref.uid = rdm::Uid{0x4D50, 0x0A1B2C3D};
  ref.taken_at_unix_ms = at;
  ref.rollup = rollup;
  return ref;
}

// The later visit is placed elapsed_ms after the earlier one, so the two dates and the stored span
// agree. The field worst is left at its default and is not taken from the changes; a test that
// reads the badge has to set it.
Comparison comparison(std::uint64_t elapsed_ms, std::size_t changes, bool same_unit = true) {
  Comparison c;
  c.before = visit(kMarch);
  c.after = visit(kMarch + elapsed_ms);
  c.elapsed_ms = elapsed_ms;
  c.same_unit = same_unit;
  for (std::size_t i = 0; i < changes; ++i) {
    Change change;
    // Only the first change is a warning, so a comparison with no changes holds no warning either.
    change.severity = i == 0 ? Severity::Warning : Severity::Ok;
    change.text = "stored sentence " + std::to_string(i);
    c.changes.push_back(change);
  }
  return c;
}

class CompareTexts : public ::testing::Test {
 protected:
  // The default locale belongs to the whole process. It is fixed here so that the words and dates
  // do not follow the machine, and TearDown gives back the old one so that later tests are not
  // affected.
  void SetUp() override { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
  void TearDown() override { QLocale::setDefault(before_); }

 private:
  // A QLocale made without arguments copies the default at that moment. The fixture is constructed
  // before SetUp runs, so this holds the locale from before the change.
  QLocale before_;  // the default the test found
};

TEST_F(CompareTexts, AVisitReadsItsMomentAndItsRollup) {
  const std::pair<Severity, const char*> cases[] = {
      {Severity::Ok, "OK"}, {Severity::Warning, "WARNING"}, {Severity::Error, "ERROR"}};
  for (const auto& [rollup, word] : cases)
    EXPECT_EQ(compare_visit_label(visit(kMarch, rollup)),
              date_and_time_ms(kMarch) + QString::fromUtf8(" · ") + QString::fromLatin1(word));
}

TEST_F(CompareTexts, TheSummaryKeepsTwoUnitsAndNamesTwoDifferentUnits) {
  struct Case {
    std::uint64_t elapsed_ms;
    std::size_t changes;
    bool same_unit;
    const char* tail;
  };
  // This is 90,061,000 ms, or 1d 1h 1m 1s. The summary keeps the two largest units and drops the
  // rest, giving "1d 1h". The row with 90,999 ms shows that the seconds are cut and not rounded:
  // it reads "1m 30s", not 31. A span of exactly two hours has no second unit to show.
  const std::uint64_t day_hour_minute_second = 24 * kHour + kHour + 60 * 1000 + 1000;
  for (const Case& c : {Case{day_hour_minute_second, 3, true, "1d 1h apart: 3 changes."},
                        Case{2 * kHour, 0, true, "2h apart: 0 changes."},
                        Case{90 * 1000 + 999, 1, true, "1m 30s apart: 1 change."},
                        Case{2 * kHour, 2, false, "2h apart: 2 changes, between two different units."}}) {
    const Comparison found = comparison(c.elapsed_ms, c.changes, c.same_unit);
    const QString expected = date_and_time_ms(found.before.taken_at_unix_ms) + QString::fromUtf8(" → ") +
                             date_and_time_ms(found.after.taken_at_unix_ms) + QStringLiteral(", ") +
                             QString::fromUtf8(c.tail);
    EXPECT_EQ(compare_summary(found), expected) << c.tail;
  }
}

struct CompareBench {
  appmodel::ModelServicesForTest test;
  appmodel::AppModel model{test.services()};
  // A QPointer turns null by itself when the window is deleted on close, so neither the destructor
  // nor closed() is left with a dangling pointer.
  QPointer<CompareWindow> window;

  // The window was given the model's facts and repair model, so it has to go before them. The
  // destructor's body runs before the members are destroyed, and deleting a null pointer does
  // nothing.
  ~CompareBench() { delete window.data(); }
  // The visits run from newest to oldest, each a day further back from kMarch. For two visits,
  // "/captures/0.json" is one day before with an error and "/captures/1.json" two days before and
  // ok.
  static std::shared_ptr<CompareState> offer(const char* uid, const char* title, int visits) {
    std::vector<CompareState::SavedSnapshot> earlier;
    for (int i = 0; i < visits; ++i)
      earlier.push_back({"/captures/" + std::to_string(i) + ".json",
                         visit(kMarch - static_cast<std::uint64_t>(i + 1) * 24 * kHour,
                               i == 0 ? Severity::Error : Severity::Ok),
                         {}});
    return std::make_shared<CompareState>(uid, title, nullptr, earlier);
  }
  CompareWindow& open() {
    window = new CompareWindow(model.facts(), model.repair_model());
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->show();
    // Running the pending events lets the window finish showing, or closing itself, before the
    // test looks at it.
    QCoreApplication::processEvents();
    return *window;
  }
  template <typename T = QWidget>
  T* find(const char* name) const {
    return window->findChild<T*>(QString::fromLatin1(name));
  }
  // A closed window may be deleted already or only hidden and waiting for it, so both count as
  // closed.
  bool closed() const { return !window || !window->isVisible(); }
  // Visibility is asked relative to the window, so a part counts as shown when nothing between it
  // and the window hides it. The name has to exist, because find gives null for an unknown one.
  bool shows(const char* name) const { return find(name)->isVisibleTo(window); }
  QStringList changes() const {
    QStringList texts;
    for (QLabel* label : window->findChildren<QLabel*>(QStringLiteral("compareChange"))) texts << label->text();
    return texts;
  }
};

TEST(CompareWindowView, ShowsTheUnitItsVisitsAndWhatChanged) {
  CompareBench bench;
  auto offer = CompareBench::offer("4D50:0A1B2C3D", "Spot 1", 2);
  // The offer has to be set before the window opens, since a window shown without one closes at
  // once.
  appmodel::TestAccess::set_compare_offer(bench.model.repair_model(), offer);
  CompareWindow& window = bench.open();
  EXPECT_EQ(window.windowTitle(), QString::fromUtf8("Compare — Spot 1"));
  EXPECT_EQ(bench.find<QLabel>("compareUid")->text(), QStringLiteral("4D50:0A1B2C3D"));
  ASSERT_EQ(window.picker()->count(), 2);
  EXPECT_EQ(window.picker()->itemText(0), compare_visit_label(offer->candidates()[0].snapshot));
  EXPECT_EQ(window.picker()->currentIndex(), 0);
  EXPECT_TRUE(bench.shows("compareWaiting")) << "no comparison yet";
  EXPECT_FALSE(bench.shows("compareSummary"));
  EXPECT_EQ(bench.find<QWidget>("compareBadge")->findChild<SeverityBadge*>(), nullptr);

  // No events are run after this call, so the window has to take on the comparison at once,
  // through the model's own notice.
  appmodel::TestAccess::set_comparison(*offer, comparison(2 * kHour, 0));
  EXPECT_FALSE(bench.shows("compareWaiting"));
  EXPECT_TRUE(bench.shows("compareNothing"));
  EXPECT_FALSE(bench.shows("compareChanges"));
  const auto* badge = bench.find<QWidget>("compareBadge")->findChild<SeverityBadge*>();
  ASSERT_NE(badge, nullptr) << "an ok comparison still has its badge";
  EXPECT_EQ(badge->text(), QStringLiteral("OK"));

  Comparison two = comparison(2 * kHour, 2);
  // Set by hand because the helper does not work it out. The badge is then looked up afresh below,
  // as the earlier one may have been replaced.
  two.worst = Severity::Warning;
  appmodel::TestAccess::set_comparison(*offer, two);
  EXPECT_FALSE(bench.shows("compareNothing"));
  EXPECT_TRUE(bench.shows("compareChanges"));
  EXPECT_EQ(bench.changes(), (QStringList{"stored sentence 0", "stored sentence 1"})) << "no message: the stored text";
  EXPECT_EQ(bench.find<QWidget>("compareBadge")->findChild<SeverityBadge*>()->text(), QStringLiteral("WARNING"));

  // With no line a pick changes nothing: the visit chosen stays.
  window.picker()->setCurrentIndex(1);
  // Setting the index from code does not send activated, which Qt keeps for a choice made by the
  // user. It is sent by hand to stand for that choice, and the picker then has to return to the
  // visit the offer still holds.
  Q_EMIT window.picker()->activated(1);
  EXPECT_EQ(offer->chosen().path, offer->candidates()[0].path);
  EXPECT_EQ(window.picker()->currentIndex(), 0);
}

TEST(CompareWindowView, ANewOfferShowsTheNewUnitAndTheWindowGoesWithTheOffer) {
  CompareBench bench;
  bench.open();
  EXPECT_TRUE(bench.closed()) << "shown without an offer, it closes at once";

  appmodel::TestAccess::set_compare_offer(bench.model.repair_model(),
                                          CompareBench::offer("4D50:0A1B2C3D", "Spot 1", 1));
  CompareWindow& window = bench.open();
  // The offer changes while the window is open. The same window object is checked afterwards, so
  // it has to refill its title, UID and picker, from one visit to three, without being opened
  // again.
  appmodel::TestAccess::set_compare_offer(bench.model.repair_model(),
                                          CompareBench::offer("7FF1:00000042", "Dimmer", 3));
  EXPECT_EQ(window.windowTitle(), QString::fromUtf8("Compare — Dimmer"));
  EXPECT_EQ(bench.find<QLabel>("compareUid")->text(), QStringLiteral("7FF1:00000042"));
  EXPECT_EQ(window.picker()->count(), 3);

  // Closing and the offer are tied both ways. Here the window goes first and the model loses its
  // offer; at the end of the test the offer is dropped first and the window follows.
  window.close();
  EXPECT_FALSE(bench.model.repair_model().compare_offer()) << "closing drops the offer";

  appmodel::TestAccess::set_compare_offer(bench.model.repair_model(),
                                          CompareBench::offer("4D50:0A1B2C3D", "Spot 1", 1));
  bench.open();
  appmodel::TestAccess::set_compare_offer(bench.model.repair_model(), nullptr);
  EXPECT_TRUE(bench.closed()) << "dropping the offer closes the window";
}

}  // namespace compare_window_test
}  // namespace veltrix::ui
