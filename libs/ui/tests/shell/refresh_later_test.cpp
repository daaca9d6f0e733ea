// A refresh asked for many times in one turn of the event loop runs once,
// in the next turn; one run at once leaves nothing queued behind it. Paced,
// asks that keep coming run at most once per spacing, the last of them at
// the spacing's end, and the first after a quiet spell in the next turn.
// A paced refresh due in a turn that has had its share of the GUI thread
// waits for a later turn, at most one spacing.

#include "veltrix/ui/shell/refresh_later.hpp"

#include "shell/fake_refresh_pace.hpp"
#include "veltrix/ui/shell/turn_budget.hpp"

#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QEventLoop>
#include <QtCore/QTimer>
#include <chrono>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace veltrix::ui {
namespace refresh_later_test {

TEST(RefreshLater, ManyAsksInOneTurnRunOnceInTheNext) {
  QObject owner;
  int runs = 0;
  auto* later = new RefreshLater(&owner, [&runs] { ++runs; });
  for (int i = 0; i < 5; ++i) later->ask();
  EXPECT_EQ(runs, 0);
  EXPECT_TRUE(later->pending());
  QCoreApplication::processEvents();
  EXPECT_EQ(runs, 1);
  EXPECT_FALSE(later->pending());
  QCoreApplication::processEvents();
  EXPECT_EQ(runs, 1);

  // Run at once: the queued one runs nothing; an ask after that runs again.
  later->ask();
  later->now();
  EXPECT_EQ(runs, 2);
  QCoreApplication::processEvents();
  EXPECT_EQ(runs, 2);
  later->ask();
  QCoreApplication::processEvents();
  EXPECT_EQ(runs, 3);

  // An ask from inside the refresh is not lost: it runs once more.
  bool again = true;
  RefreshLater* chained = nullptr;
  chained = new RefreshLater(&owner, [&] {
    ++runs;
    if (std::exchange(again, false)) chained->ask();
  });
  chained->ask();
  for (int turn = 0; turn < 3; ++turn) QCoreApplication::processEvents();
  EXPECT_EQ(runs, 5);
  EXPECT_FALSE(chained->pending());
}

TEST(RefreshLater, NothingRunsOnceTheOwnerIsGone) {
  int runs = 0;
  {
    auto owner = std::make_unique<QObject>();
    (new RefreshLater(owner.get(), [&runs] { ++runs; }))->ask();
  }
  QCoreApplication::processEvents();
  EXPECT_EQ(runs, 0);
}

using std::chrono::milliseconds;

// Changes arriving every 2 ms, one per turn, as a long line's reads land:
// the first runs in the next turn, the rest at most once per 16 ms, each run
// with the value as it stands then, the last one's run when its spacing is
// out; after a quiet spell the next change runs in the next turn again.
TEST(RefreshLater, PacedAsksRunOncePerSpacingAndEndOnTheLast) {
  QObject owner;
  FakeRefreshPace pace;
  int value = 0;
  std::vector<int> shown;
  auto* later = new RefreshLater(&owner, [&] { shown.push_back(value); });
  later->set_pace(&pace);
  const auto change = [&](int to) {
    value = to;
    later->ask();
    QCoreApplication::processEvents();
  };

  change(1);
  EXPECT_EQ(shown, std::vector<int>{1}) << "the first change of a quiet spell, in the next turn";
  for (int to = 2; to <= 8; ++to) {
    pace.advance(milliseconds(2));
    change(to);
  }
  // 14 ms after the first run: the changes wait out the spacing.
  EXPECT_EQ(shown, std::vector<int>{1});
  EXPECT_TRUE(later->pending());
  EXPECT_EQ(pace.waiting(), 1u) << "one wait however many asks";
  pace.advance(milliseconds(1));
  EXPECT_EQ(shown, std::vector<int>{1});
  pace.advance(milliseconds(1));
  EXPECT_EQ(shown, (std::vector<int>{1, 8})) << "16 ms on, with the last change";
  EXPECT_FALSE(later->pending());

  // One more change 2 ms after that run waits out its spacing too, then
  // nothing runs again once changes stop.
  pace.advance(milliseconds(2));
  change(9);
  EXPECT_EQ(shown, (std::vector<int>{1, 8}));
  pace.advance(milliseconds(14));
  EXPECT_EQ(shown, (std::vector<int>{1, 8, 9}));
  pace.advance(milliseconds(100));
  QCoreApplication::processEvents();
  EXPECT_EQ(shown, (std::vector<int>{1, 8, 9}));
  EXPECT_EQ(pace.waiting(), 0u);

  // After a quiet spell, in the next turn again.
  change(10);
  EXPECT_EQ(shown, (std::vector<int>{1, 8, 9, 10}));

  // Run at once while one waits: the wait's end runs nothing more, and an
  // ask after it waits out the spacing from the run at once.
  pace.advance(milliseconds(5));
  change(11);
  pace.advance(milliseconds(5));
  later->now();
  EXPECT_EQ(shown, (std::vector<int>{1, 8, 9, 10, 11}));
  pace.advance(milliseconds(2));
  change(12);
  pace.advance(milliseconds(6));  // the first wait's end: it was run at once
  EXPECT_EQ(shown, (std::vector<int>{1, 8, 9, 10, 11}));
  pace.advance(milliseconds(8));
  EXPECT_EQ(shown, (std::vector<int>{1, 8, 9, 10, 11, 12})) << "16 ms after the run at once";
  EXPECT_FALSE(later->pending());
}

TEST(RefreshLater, APacedWaitRunsNothingOnceTheOwnerIsGone) {
  FakeRefreshPace pace;
  int runs = 0;
  {
    auto owner = std::make_unique<QObject>();
    auto* later = new RefreshLater(owner.get(), [&runs] { ++runs; });
    later->set_pace(&pace);
    later->ask();
    QCoreApplication::processEvents();
    later->ask();
    EXPECT_EQ(pace.waiting(), 1u);
  }
  pace.advance(milliseconds(16));
  QCoreApplication::processEvents();
  EXPECT_EQ(runs, 1);
}

// A refresh due in a spent turn runs in the next turn that is not, with
// every change asked for meanwhile, once; while every turn is spent it runs
// one spacing after it was first due; run at once or its owner gone while
// put off, the later turn runs nothing.
TEST(RefreshLater, ARefreshDueInASpentTurnWaitsForALaterOne) {
  QObject owner;
  FakeRefreshPace pace;
  int value = 0;
  std::vector<int> shown;
  auto* later = new RefreshLater(&owner, [&] { shown.push_back(value); });
  later->set_pace(&pace);

  pace.spent = true;
  value = 1;
  later->ask();
  QCoreApplication::processEvents();
  EXPECT_TRUE(shown.empty()) << "due in a spent turn";
  EXPECT_TRUE(later->pending());
  EXPECT_EQ(pace.waiting(), 1u);
  value = 2;
  later->ask();
  EXPECT_EQ(pace.waiting(), 1u) << "an ask while put off waits with it";
  pace.spent = false;
  pace.advance(milliseconds(0));
  EXPECT_EQ(shown, std::vector<int>{2}) << "the next turn, with the last change";
  EXPECT_FALSE(later->pending());
  EXPECT_EQ(pace.waiting(), 0u);

  // Every turn spent: put off turn after turn, run one spacing after it was due.
  pace.advance(milliseconds(100));
  pace.spent = true;
  value = 3;
  later->ask();
  QCoreApplication::processEvents();
  for (int turn = 0; turn < 16; ++turn) pace.advance(milliseconds(1));
  EXPECT_EQ(shown, std::vector<int>{2}) << "turn after turn, still put off";
  pace.advance(milliseconds(1));
  EXPECT_EQ(shown, (std::vector<int>{2, 3})) << "one spacing after it was due";
  EXPECT_EQ(pace.waiting(), 0u);

  // Run at once while put off: the later turn runs nothing; the next ask is
  // put off anew (from its own due time), not counted from the last one.
  pace.advance(milliseconds(100));
  value = 4;
  later->ask();
  QCoreApplication::processEvents();
  later->now();
  EXPECT_EQ(shown, (std::vector<int>{2, 3, 4}));
  pace.advance(milliseconds(0));
  EXPECT_EQ(shown, (std::vector<int>{2, 3, 4}));
  pace.advance(milliseconds(100));
  value = 5;
  later->ask();
  QCoreApplication::processEvents();
  pace.advance(milliseconds(8));
  EXPECT_EQ(shown, (std::vector<int>{2, 3, 4})) << "put off from its own due time";
  pace.spent = false;
  pace.advance(milliseconds(1));
  EXPECT_EQ(shown, (std::vector<int>{2, 3, 4, 5}));

  // Its owner gone while put off: nothing.
  {
    auto gone = std::make_unique<QObject>();
    int runs = 0;
    auto* put_off = new RefreshLater(gone.get(), [&runs] { ++runs; });
    put_off->set_pace(&pace);
    pace.advance(milliseconds(100));
    pace.spent = true;
    put_off->ask();
    QCoreApplication::processEvents();
    EXPECT_EQ(pace.waiting(), 1u);
    gone.reset();
    pace.spent = false;
    pace.advance(milliseconds(20));
    EXPECT_EQ(runs, 0);
  }

  // Unpaced, a refresh is never put off.
  int unpaced = 0;
  auto* plain = new RefreshLater(&owner, [&unpaced] { ++unpaced; });
  pace.spent = true;
  plain->ask();
  QCoreApplication::processEvents();
  EXPECT_EQ(unpaced, 1);
}

// A turn's share is spent once its work passed it, and the share fits
// within a frame with room left to paint.
TEST(TurnBudget, ATurnsShareIsSpentOnceItsWorkPassedIt) {
  static_assert(TurnBudget::kShare < std::chrono::milliseconds(16) / 2);
  TurnBudget::follow();
  bool spent_after = false;
  QMetaObject::invokeMethod(
      QCoreApplication::instance(),
      [&] {
        const auto until = std::chrono::steady_clock::now() + TurnBudget::kShare + milliseconds(1);
        while (std::chrono::steady_clock::now() < until) {
        }
        spent_after = TurnBudget::spent();
      },
      Qt::QueuedConnection);
  QCoreApplication::processEvents();
  EXPECT_TRUE(spent_after);
}

// A turn opens with the first event after the loop went to wait, not at the
// end of the turn before: the turn a timer wakes after a quiet spell has
// used only its own work so far, the wait before it not counted, so it has
// its share still to spend.
TEST(TurnBudget, ATurnAfterAQuietSpellCountsNotTheWait) {
  TurnBudget::follow();
  std::optional<std::chrono::steady_clock::duration> used;
  QEventLoop loop;
  QTimer::singleShot(milliseconds(200), &loop, [&] {
    used = TurnBudget::used();
    loop.quit();
  });
  loop.exec();
  ASSERT_TRUE(used.has_value());
  EXPECT_LT(*used, milliseconds(100)) << "the quiet spell of 200 ms counted as the turn's work";
}

// A test pumps the loop with processEvents(), which never says it goes to
// wait: while an EachPassATurn lives, each such pass is a turn of its own,
// as each pass of the program's waiting loop is, so a paced view under the
// real measure sees the turn after a spent one unspent and runs there.
// Without one, as in the program, the passes of a loop that never waited
// are all one turn.
TEST(TurnBudget, EachPassOfALoopThatNeverWaitsIsATurnWhereAskedFor) {
  TurnBudget::follow();
  std::vector<unsigned long> turns;
  auto note_turn = [&turns] {
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [&turns] { turns.push_back(TurnBudget::turn()); }, Qt::QueuedConnection);
  };
  note_turn();
  QCoreApplication::processEvents();
  note_turn();
  QCoreApplication::processEvents();
  ASSERT_EQ(turns.size(), 2u);
  EXPECT_EQ(turns[1], turns[0]) << "without, passes that never waited opened a turn";

  TurnBudget::EachPassATurn passes;
  turns.clear();
  note_turn();
  note_turn();
  QCoreApplication::processEvents();
  note_turn();
  QCoreApplication::processEvents();
  ASSERT_EQ(turns.size(), 3u);
  EXPECT_EQ(turns[1], turns[0]) << "two events of one pass are one turn";
  EXPECT_EQ(turns[2], turns[1] + 1) << "the next pass is the next turn";

  // A paced refresh asked in a turn counted spent runs in a later pass's
  // turn, not put off until its spacing is out.
  QObject owner;
  std::optional<unsigned long> spent_in;
  std::optional<unsigned long> ran_in;
  auto* later = new RefreshLater(&owner, [&ran_in] { ran_in = TurnBudget::turn(); });
  later->set_pace(&RefreshPace::system());
  QMetaObject::invokeMethod(
      QCoreApplication::instance(),
      [&] {
        TurnBudget::spend_rest();
        spent_in = TurnBudget::turn();
        EXPECT_TRUE(TurnBudget::spent());
        later->ask();
      },
      Qt::QueuedConnection);
  QCoreApplication::processEvents();
  ASSERT_TRUE(spent_in.has_value());
  for (int pass = 0; pass < 50 && !ran_in; ++pass) QCoreApplication::processEvents();
  ASSERT_TRUE(ran_in.has_value()) << "the refresh never ran";
  EXPECT_GT(*ran_in, *spent_in) << "the refresh ran in the spent turn, put off to its spacing's end";
}

}  // namespace refresh_later_test
}  // namespace veltrix::ui
