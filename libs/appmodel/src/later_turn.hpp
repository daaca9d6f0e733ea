#pragma once
// a_later_turn: the model's own long run of answers on the GUI thread (a
// discovery's identities, taken one after another as the line answers)
// leaves a turn that has had its share (AppModel::turn_spent) to what is due
// in it, and goes on in a later turn: it resumes from the event loop's
// timers, which come after the events already posted, the paints among
// them. A queued call would not do: asked in a timer's turn, it is taken
// ahead of that turn's paints.
//
//   if (actions_.turn_spent()) {
//     auto later = answer_while(guard, a_later_turn());
//     if (!co_await later) co_return;   // the line was let go meanwhile
//   }

#include <qcoro/qcorotask.h>

namespace veltrix::appmodel {

QCoro::Task<> a_later_turn();

}  // namespace veltrix::appmodel
