#pragma once
// Saying that a monitor's record stopped being kept: a poll that could not
// write a unit's record, or found it gone with its folder, brings the
// sentence once, and the model shows it as a failure while the monitor goes
// on (its samples and summary stay on screen; only the file is lost).

#include <QtCore/QPointer>
#include <string>

#include "veltrix/appmodel/core_actions.hpp"
#include "veltrix/client/line/client_error.hpp"
#include "veltrix/session/monitor_poll.hpp"

namespace veltrix::appmodel::monitor_detail {

template <class Model>
void say_records_not_kept(const session::MonitorPoll& poll, const QPointer<Model>& model,
                          const CoreActions* core) {
  if (poll.problems.empty() || !model) return;
  if (poll.problems.size() == 1) {
    const text::Sentence& only = poll.problems.front();
    core->fail(client::ClientError(only.text(), only.message()));
    return;
  }
  // Several units' records at once (their folders removed together): every
  // one named, in the line's order.
  std::string all;
  for (const text::Sentence& problem : poll.problems) {
    if (!all.empty()) all += "; ";
    all += problem.text();
  }
  core->fail(client::ClientError(all));
}

}  // namespace veltrix::appmodel::monitor_detail
