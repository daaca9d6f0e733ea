/*
 * Keeps a run's pending answers in one unsorted list, each stamped with a due time and a placing
 * number. Placing draws a fate and a delay from the seeded generator and files the callback.
 * Giving searches the list for the earliest entry, by due time and then by placing number. Every
 * draw advances the same generator, so adding, dropping or reordering one changes everything a
 * seed produces after it.
 */
#include "explorer/answer_schedule.hpp"

#include <algorithm>

namespace veltrix::appmodel::explorer {

const char* fate_name(Fate fate) {
  switch (fate) {
    case Fate::OnTime: return "on time";
    case Fate::Late: return "late";
    case Fate::VeryLate: return "very late";
    case Fate::Failed: return "failed";
    case Fate::Never: return "never";
  }
  return "?";
}

std::int64_t AnswerSchedule::draw(std::int64_t low, std::int64_t high) {
  // By hand, not std::uniform_int_distribution: its draws differ between
  // standard libraries, and a seed must replay the same run everywhere.
  const auto span = static_cast<std::uint64_t>(high - low) + 1;
  return low + static_cast<std::int64_t>(random_() % span);
}

Fate AnswerSchedule::draw_fate() {
  const std::int64_t roll = draw(1, 100);
  // The bounds are cumulative: 50 on time, 20 late, 10 very late, 13 failed and 7 never in a
  // hundred, so a roll of 93 fails and 94 is never answered.
  if (roll <= 50) return Fate::OnTime;
  if (roll <= 70) return Fate::Late;
  if (roll <= 80) return Fate::VeryLate;
  if (roll <= 93) return Fate::Failed;
  return Fate::Never;
}

Fate AnswerSchedule::place(const std::string&, std::function<void()> answer,
                           std::function<void()> failure, bool may_never) {
  Fate fate = draw_fate();
  if (fate == Fate::Never && !may_never) fate = Fate::VeryLate;
  std::chrono::milliseconds after{0};
  std::function<void()> give = std::move(answer);
  switch (fate) {
    case Fate::OnTime: break;
    case Fate::Late: after = std::chrono::milliseconds(draw(20, 400)); break;
    case Fate::VeryLate: after = std::chrono::milliseconds(draw(1500, 20000)); break;
    case Fate::Failed:
      after = std::chrono::milliseconds(draw(0, 300));
      give = std::move(failure);
      break;
    // Neither callback is filed, so due() does not count this call.
    case Fate::Never: return fate;
  }
  answers_.push_back({now_ + after, placed_++, std::move(give)});
  return fate;
}

Fate AnswerSchedule::place_after(std::chrono::milliseconds after, std::function<void()> answer) {
  answers_.push_back({now_ + after, placed_++, std::move(answer)});
  return Fate::VeryLate;
}

std::size_t AnswerSchedule::give_now(std::size_t count) {
  std::size_t given = 0;
  for (; given < count && !answers_.empty(); ++given) {
    auto next = std::min_element(answers_.begin(), answers_.end(), [](const Due& a, const Due& b) {
      return a.at != b.at ? a.at < b.at : a.order < b.order;
    });
    // Taken out and erased before it runs, because the callback may place more answers, and
    // growing the vector would invalidate the iterator.
    std::function<void()> give = std::move(next->give);
    answers_.erase(next);
    give();
  }
  return given;
}

void AnswerSchedule::advance(testing::SettableClock& clock, std::chrono::milliseconds by,
                             const std::function<void()>& settle,
                             std::chrono::milliseconds step) {
  const std::chrono::milliseconds end = now_ + by;
  for (;;) {
    // The earliest answer due by the end; answers given may place more.
    auto next = std::min_element(answers_.begin(), answers_.end(), [](const Due& a, const Due& b) {
      return a.at != b.at ? a.at < b.at : a.order < b.order;
    });
    const std::chrono::milliseconds until =
        next == answers_.end() || next->at > end ? end : next->at;
    if (until > now_) {
      // With now_ at 0, a step of 100 and an answer due at 250, the clock stops at 100, 200 and
      // 250, and the next pass gives the answer.
      const std::chrono::milliseconds to = std::min(until, now_ + step);
      clock.advance(to - now_);
      now_ = to;
      settle();
      continue;  // the model's timers may have asked more
    }
    // An answer due exactly at the end is still given.
    if (next == answers_.end() || next->at > end) break;
    std::function<void()> give = std::move(next->give);
    answers_.erase(next);
    give();
    settle();
  }
}

}  // namespace veltrix::appmodel::explorer
