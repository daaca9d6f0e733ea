// The waits on a line client's going: a port's barrier after a disconnect
// and an opening that settles once the client it opened has gone, both on
// one client, in either order, with the client destroyed here or on
// another thread, and a wait begun once it has gone. No wait goes on before
// the client has gone, and each goes on once it has: none is dropped for
// another (Qt 6.4 keeps only one continuation per future). Both the
// client's going and the opening's settling are the client's Moment.
#include <gtest/gtest.h>

#include <QtCore/QFuture>
#include <QtCore/QPromise>
#include <memory>
#include <thread>

#include "connect/openings_settled.hpp"
#include "connect/port_barrier.hpp"
#include "veltrix/testing/qt/fake_line_client.hpp"

namespace veltrix::appmodel {
namespace client_gone_test {

TEST(ClientGone, EveryWaitOnALineClientGoingGoesOnOnceItHasGoneAndNotBefore) {
  struct Case {
    const char* what;
    bool barrier_first;  // the port's barrier waits before the opening's settling does
    bool elsewhere;      // the client is destroyed on another thread
  };
  const Case cases[] = {
      {"barrier, then settling", true, false},
      {"settling, then barrier", false, false},
      {"barrier, then settling; gone on another thread", true, true},
      {"settling, then barrier; gone on another thread", false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto line = std::make_shared<testing::FakeLineClient>();
    QPromise<void> limit;  // never passes
    limit.start();
    const OpeningSettled settled = std::make_shared<OpeningSettle>(std::nullopt);
    QFuture<void> barrier;
    if (c.barrier_first) barrier = port_barrier(line->gone(), limit.future());
    settle_when(settled, line->gone());
    if (!c.barrier_first) barrier = port_barrier(line->gone(), limit.future());
    EXPECT_FALSE(settled->settled()) << "the opening settled while its client was still there";
    EXPECT_FALSE(barrier.isFinished()) << "the port's barrier opened while its client was still there";

    if (c.elsewhere)
      std::thread([held = std::move(line)]() mutable { held.reset(); }).join();
    else
      line.reset();
    EXPECT_TRUE(settled->settled()) << "the opening did not settle once its client had gone";
    EXPECT_TRUE(barrier.isFinished()) << "the port's barrier did not open once its client had gone";
    limit.finish();
  }
}

TEST(ClientGone, AWaitBegunOnceTheClientHasGoneGoesOnAtOnce) {
  auto line = std::make_shared<testing::FakeLineClient>();
  const client::LineClient& client = *line;
  QFuture<void> before = client.gone();
  // Held as the client's lifetime itself is: the gone() of a client that is
  // going, asked from its own continuation.
  // Finished as it is given: a future left waiting would only end, cancelled,
  // as the client's last member goes, and a waiter that hears only
  // `.then` would never go on.
  QFuture<void> asked_while_going;
  bool finished_as_given = false;
  before.then(QtFuture::Launch::Sync, [&] {
    asked_while_going = client.gone();
    finished_as_given = asked_while_going.isFinished();
  });
  line.reset();
  EXPECT_TRUE(before.isFinished());
  EXPECT_TRUE(finished_as_given) << "a wait begun once the client was going did not go on at once";
  EXPECT_TRUE(asked_while_going.isFinished());
  EXPECT_FALSE(asked_while_going.isCanceled()) << "a wait begun once the client was going ended cancelled";
}

}  // namespace client_gone_test
}  // namespace veltrix::appmodel
