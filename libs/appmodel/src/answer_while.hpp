#pragma once
// A line call awaited under a guard, the one form of "await, catch, re-check
// the guard" (answer_of beside it turns a call dropped unanswered into a
// failure):
//
//   auto writing = answer_while(held, line->set_address(uid, address), sheet_open);
//   std::optional<EditReport> report = co_await writing;   // throws the call's failure
//   if (!report) co_return;   // the line was let go, released, or the sheet closed
//
//   auto reading = heard_while(held, line->personalities(uid), sheet_open);
//   std::optional<Heard<Personalities>> heard = co_await reading;   // never throws
//   if (!heard) co_return;
//   if (heard->failure) ... else use *heard->answer;
//
// The model's own work awaited under a guard takes the same form: the task
// (a refresh, another feature's load, a barrier's future) in place of the call:
//
//   auto loading = answer_while(held, library.load_manufacturer_pids(line));
//   std::optional<bool> loaded = co_await loading;   // throws what the work threw
//   if (!loaded) co_return;
//
// Every such wait ends with the guard's line: once it is let go or
// released to quit, the await gives none at once, without waiting for an
// answer the line may never give (a call answered before still gives its
// answer, as long as the guard holds when it comes).
//
// Returning on "none" is enough: an action run through the core's runner
// whose line was let go runs its own reset however it ended, so a sheet the
// late answer belonged to never stays waiting.

#include <qcoro/qcorotask.h>

#include <QtCore/QFuture>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <vector>

#include "let_go_race.hpp"
#include "line_answer.hpp"
#include "veltrix/appmodel/model_guard.hpp"

namespace veltrix::appmodel {

// A sheet's own re-check, as ModelGuard::holds takes it; empty: none.
using SheetCheck = std::function<bool()>;

// What a call or a task answers; `true` for one without an answer.
template <class T>
using AnswerOf = std::conditional_t<std::is_void_v<T>, bool, T>;

// The answer of a call (none for a call without one) or the failure it ended with.
template <class T>
struct Heard {
  std::optional<AnswerOf<T>> answer;
  std::exception_ptr failure;
};

// Awaits `work` into `heard`, then decides the race for its end. Left on
// its own when the line goes first, it ends whenever the work does.
template <class T>
QCoro::Task<> hear_into(QCoro::Task<T> work, std::shared_ptr<Heard<T>> heard,
                        std::shared_ptr<LetGoRace> race) {
  try {
    if constexpr (std::is_void_v<T>) {
      co_await work;
      heard->answer = true;
    } else {
      heard->answer = co_await work;
    }
  } catch (...) {
    heard->failure = std::current_exception();
  }
  race->decide(true);
}

// How `work` ended, or none once the guard's line went before it did: the
// wait never outlasts the line it was for.
template <class T>
QCoro::Task<std::optional<Heard<T>>> heard_unless_let_go(ModelGuard held, QCoro::Task<T> work) {
  auto heard = std::make_shared<Heard<T>>();
  auto race = std::make_shared<LetGoRace>();
  hear_into(std::move(work), heard, race);
  LetGoRace::Wait ending(race, held.let_go());
  const bool ended = co_await ending;
  if (!ended) co_return std::nullopt;
  co_return std::move(*heard);
}

// The model's own work, awaited as a call is: what it answers while `held`
// (and `sheet_open`) still holds once it ended; none when not, and none at
// once when the guard's line is let go or released to quit first. What it
// throws is thrown on.
template <class T>
QCoro::Task<std::optional<AnswerOf<T>>> answer_while(ModelGuard held, QCoro::Task<T> work,
                                                    SheetCheck sheet_open = {}) {
  auto hearing = heard_unless_let_go(held, std::move(work));
  std::optional<Heard<T>> heard = co_await hearing;
  if (!heard) co_return std::nullopt;
  if (heard->failure) std::rethrow_exception(heard->failure);
  if (!held.holds(sheet_open)) co_return std::nullopt;
  co_return std::move(heard->answer);
}

// How the model's own work ended, while `held` (and `sheet_open`) still
// holds once it did; none when not, and none at once when the guard's line
// goes first. Never throws.
template <class T>
QCoro::Task<std::optional<Heard<T>>> heard_while(ModelGuard held, QCoro::Task<T> work,
                                                SheetCheck sheet_open = {}) {
  auto hearing = heard_unless_let_go(held, std::move(work));
  std::optional<Heard<T>> heard = co_await hearing;
  if (!heard || !held.holds(sheet_open)) co_return std::nullopt;
  co_return std::move(heard);
}

// Whether `call` ended (answered, failed or dropped) while `held` still
// holds; false at once when the guard's line goes first. Reads nothing of
// the call: its answer stays in it for the caller to take.
inline QCoro::Task<bool> ended_while(ModelGuard held, QFuture<void> call) {
  auto race = std::make_shared<LetGoRace>();
  LetGoRace::end_with(race, std::move(call));
  LetGoRace::Wait ending(race, held.let_go());
  const bool ended = co_await ending;
  co_return ended && held.holds();
}

// A line call awaited the same way: its answer (a call dropped unanswered
// fails, as answer_of has it) while `held` (and `sheet_open`) still holds
// once it came; none when not. The failure is thrown on.
template <class T>
QCoro::Task<std::optional<AnswerOf<T>>> answer_while(ModelGuard held, QFuture<T> call,
                                                    SheetCheck sheet_open = {}) {
  return answer_while(std::move(held), answer_of(std::move(call)), std::move(sheet_open));
}

// How the call ended, answer or failure, while `held` (and `sheet_open`)
// still holds once it did; none when not. Never throws.
template <class T>
QCoro::Task<std::optional<Heard<T>>> heard_while(ModelGuard held, QFuture<T> call,
                                                SheetCheck sheet_open = {}) {
  return heard_while(std::move(held), answer_of(std::move(call)), std::move(sheet_open));
}

// Several waits started at once (each asks its line at once), awaited in
// turn: false when any gave none; every one is waited for, whichever
// failed, and the first failure is thrown once all have ended.
inline QCoro::Task<bool> all_answered(std::vector<QCoro::Task<std::optional<bool>>> waits) {
  bool held = true;
  std::exception_ptr failure;
  for (QCoro::Task<std::optional<bool>>& each : waits) {
    try {
      std::optional<bool> answered = co_await each;
      if (!answered) held = false;
    } catch (...) {
      if (!failure) failure = std::current_exception();
    }
  }
  if (failure) std::rethrow_exception(failure);
  co_return held;
}

}  // namespace veltrix::appmodel
