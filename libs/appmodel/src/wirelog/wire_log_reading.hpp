#pragma once
// The wire log window's reading work: a task on the GUI thread that awaits
// engine calls run in the background; a failure goes to the banner and then
// to `on_error`. It does not mark the model busy. It ends quietly once the
// wire log model is gone.

#include <qcoro/qcorotask.h>

#include <functional>

#include "veltrix/appmodel/core_actions.hpp"
#include "veltrix/appmodel/states/ended_wire_log.hpp"
#include "veltrix/appmodel/states/wire_log_state.hpp"

namespace veltrix::appmodel {

class WireLogModel;

void read_wire_log(WireLogModel& model, const CoreActions& actions,
                   std::function<QCoro::Task<>()> work, std::function<void()> on_error = {});

// The window's log at `page`, read off the GUI thread; none when the state
// holds nothing to read from (no file opened yet, no live log, no ended log).
std::optional<std::function<state::wire::WireView()>> page_reader(
    const WireLogState& state, const std::optional<EndedWireLog>& ended,
    const state::wire::WirePage& page);

}  // namespace veltrix::appmodel
