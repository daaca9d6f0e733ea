// The waits on openings in flight, against a plain reference: seeded runs
// of openings noted (of a widget port or none), waits begun on those in
// flight (all, or one port's), openings settled here or on another thread
// or dropped unsettled, and waits' limits passing, in any order. After
// every step each wait has ended exactly when every opening it waits on
// has settled or its limit has passed, however many waits overlap (each
// opening's settling a client Moment, each wait a future of its own).
#include "connect/openings_settled.hpp"

#include <gtest/gtest.h>

#include <QtCore/QFuture>
#include <QtCore/QPromise>
#include <memory>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace veltrix::appmodel {
namespace openings_settled_test {

TEST(OpeningsSettled, EveryWaitEndsOnceWhatItWaitsOnHasSettledOrItsLimitHasPassed) {
  const std::optional<std::string> ports[] = {std::nullopt, "/dev/ttyUSB0", "/dev/ttyUSB1"};
  for (std::uint32_t seed = 1; seed <= 60; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    const auto pick = [&](std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(random); };

    Openings openings;
    // Each opening as its work holds it (none once settled or dropped),
    // with the reference's own record of it.
    struct Opening {
      OpeningSettled held;
      std::optional<std::string> port;
      bool settled = false;
    };
    std::vector<Opening> noted;
    struct Wait {
      QFuture<void> ended;
      std::shared_ptr<QPromise<void>> limit;
      std::set<std::size_t> on;  // the openings in flight when it began
      bool limit_passed = false;
    };
    std::vector<Wait> waits;

    for (int step = 0; step < 40; ++step) {
      std::string did;
      switch (pick(6)) {
        case 0: {  // an opening noted
          const std::optional<std::string> port = ports[pick(3)];
          noted.push_back({note_opening(openings, port), port, false});
          did = "noted";
          break;
        }
        case 1: {  // a wait begun on those in flight, all or one port's
          const std::optional<std::string> port = pick(2) == 0 ? std::nullopt : ports[1 + pick(2)];
          Wait wait;
          wait.limit = std::make_shared<QPromise<void>>();
          wait.limit->start();
          for (std::size_t i = 0; i < noted.size(); ++i)
            if (!noted[i].settled && (!port || noted[i].port == port)) wait.on.insert(i);
          wait.ended = openings_settled(in_flight(openings, port), wait.limit->future());
          waits.push_back(std::move(wait));
          did = "wait begun";
          break;
        }
        case 2:    // an opening settled here
        case 3: {  // or on another thread
          if (noted.empty()) continue;
          Opening& opening = noted[pick(noted.size())];
          if (opening.held) {
            OpeningSettled held = std::move(opening.held);
            if (step % 2 == 0)
              held->settle();
            else
              std::thread([held] { held->settle(); }).join();
            held->settle();  // a second settle does nothing
          }
          opening.settled = true;
          did = "settled";
          break;
        }
        case 4: {  // an opening dropped unsettled
          if (noted.empty()) continue;
          Opening& opening = noted[pick(noted.size())];
          opening.held.reset();
          opening.settled = true;
          did = "dropped";
          break;
        }
        case 5: {  // a wait's limit passes
          if (waits.empty()) continue;
          Wait& wait = waits[pick(waits.size())];
          if (!wait.limit_passed) wait.limit->finish();  // a promise is finished once
          wait.limit_passed = true;
          did = "limit passed";
          break;
        }
      }
      for (std::size_t w = 0; w < waits.size(); ++w) {
        bool expected = waits[w].limit_passed;
        if (!expected) {
          expected = true;
          for (std::size_t i : waits[w].on) expected = expected && noted[i].settled;
        }
        ASSERT_EQ(waits[w].ended.isFinished(), expected)
            << "wait " << w << " of " << waits.size() << " after step " << step << " (" << did << ")";
      }
      std::size_t in_flight_now = 0;
      for (const Opening& opening : noted) in_flight_now += opening.settled ? 0 : 1;
      ASSERT_EQ(in_flight(openings).size(), in_flight_now) << "after step " << step << " (" << did << ")";
    }
    for (Wait& wait : waits)
      if (!wait.limit_passed) wait.limit->finish();
  }
}

}  // namespace openings_settled_test
}  // namespace veltrix::appmodel
