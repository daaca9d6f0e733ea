#pragma once
// AnswerSchedule: when each call of an explored run is answered, drawn from
// the run's seed: on time (the next turn of the event loop), late (tens to
// hundreds of milliseconds), very late (seconds), failed, or never. The
// answers wait on the run's own time, which moves only when the run moves
// the model's clock (advance), so a run does the same whatever the machine's
// load; nothing waits on the wall clock.
//
//   AnswerSchedule schedule(seed);
//   schedule.place("discover", [call] { ... complete ... }, [call] { ... fail ... });
//   schedule.advance(*clock, std::chrono::seconds(3), settle);   // due answers given in order

#include <chrono>
#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "veltrix/testing/qt/settable_clock.hpp"

namespace veltrix::appmodel::explorer {

enum class Fate { OnTime, Late, VeryLate, Failed, Never };

const char* fate_name(Fate fate);

class AnswerSchedule {
 public:
  explicit AnswerSchedule(std::uint64_t seed) : random_(seed) {}

  // A number in [low, high], from the seed.
  std::int64_t draw(std::int64_t low, std::int64_t high);
  // True with `percent` chances in a hundred.
  bool chance(int percent) { return draw(1, 100) <= percent; }
  Fate draw_fate();

  // Gives `answer` or `failure` as the drawn fate says; returns the fate.
  // Without `may_never` a drawn "never" comes very late instead: for what
  // always ends (a port opened or refused).
  Fate place(const std::string& what, std::function<void()> answer, std::function<void()> failure,
             bool may_never = true);
  // Gives `answer` once `after` has passed, whatever the draws: a call a
  // step holds back on purpose. Its fate: very late.
  Fate place_after(std::chrono::milliseconds after, std::function<void()> answer);
  // Moves the clock on by `by`, giving each answer as it comes due, in the
  // order due (ties in the order placed); `settle` runs after each. The
  // clock moves at most `step` at a time, so a loop on it turns about as
  // often as it would.
  void advance(testing::SettableClock& clock, std::chrono::milliseconds by,
               const std::function<void()>& settle,
               std::chrono::milliseconds step = std::chrono::milliseconds(100));
  // Gives at once, in the order due, up to `count` of the answers still to
  // come, the event loop not turned between them: answers that land in the
  // same turn as what the run does next. Returns how many it gave.
  std::size_t give_now(std::size_t count);
  // The run's time since it began.
  std::chrono::milliseconds now() const { return now_; }
  // Answers still to come; those never to come are not counted.
  std::size_t due() const { return answers_.size(); }

 private:
  struct Due {
    std::chrono::milliseconds at;
    std::uint64_t order;
    std::function<void()> give;
  };
  std::mt19937_64 random_;
  std::chrono::milliseconds now_{0};
  std::uint64_t placed_ = 0;
  std::vector<Due> answers_;
};

}  // namespace veltrix::appmodel::explorer
