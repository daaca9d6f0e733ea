// A refresh asked for many times in one turn of the event loop runs once,
// in the next turn; one run at once leaves nothing queued behind it.

#include "veltrix/ui/shell/refresh_later.hpp"

#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>
#include <memory>
#include <utility>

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

}  // namespace refresh_later_test
}  // namespace veltrix::ui
