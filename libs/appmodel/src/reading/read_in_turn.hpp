#pragma once
// A list of units read one after another on their line, the way every pass
// over many units reads them (a scan of all, the rig sheet's reading of
// every unit). The next unit's read waits on the line behind the one it
// reads (`ReadingModel::kReadsAhead`), and the one after is asked as soon as
// the line has answered, while the records of the units answered follow
// (`ReadingModel::kSettlingAtMost` units at most settling behind the reads on
// the line); the list ends once every unit asked has ended. A read asked
// ahead is left unread by the line once the pass is stopped or the read
// before it failed where a failure ends the list (client::ReadAhead), so the
// units stand as a list read one at a time leaves them.
//
//   auto reading = read_in_turn(reading_model, readings, guard, uids, {.end_at_failure = true, .failures = failures, .each_ended = {}});
//   co_await reading;
//
// A unit is skipped once the pass is told to stop (`scan_stopped`), and a
// read failing then is passed over. The list ends with the guard's line.

#include <qcoro/qcorotask.h>

#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "veltrix/appmodel/model_guard.hpp"
#include "veltrix/appmodel/reading/reading_model.hpp"
#include "veltrix/appmodel/models_fwd.hpp"

namespace veltrix::appmodel {

struct ReadInTurn {
  // A read failing while the pass is not told to stop ends the list, its
  // failure noted in `failures` (in the order lists end); otherwise the
  // list reads on past it.
  bool end_at_failure = false;
  std::shared_ptr<std::vector<std::exception_ptr>> failures;
  // After each unit's read has ended, read or not (in the order they end).
  std::function<void()> each_ended;
  // The units settled that may still look at the line again behind the
  // reads (ReadingModel::kFollowingAtMost); 0 where each look asks the line
  // on its own (a rig's universes), so it holds its place until it ends.
  std::size_t following_at_most = ReadingModel::kFollowingAtMost;
};

QCoro::Task<> read_in_turn(ReadingModel* model, const Readings* readings, ModelGuard guard,
                           std::vector<std::string> uids, ReadInTurn how);

}  // namespace veltrix::appmodel
