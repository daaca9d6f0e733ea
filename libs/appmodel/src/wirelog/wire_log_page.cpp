// Paging the wire log window and following a live log. Several reads may be
// in flight; a page is shown only while the window still shows the log and
// the filter it was read for, and following never replaces an older page
// the technician is reading, nor a page when nothing new arrived (an idle
// line causes no redraw).

#include <qcoro/qcorofuture.h>

#include "line_answer.hpp"
#include "veltrix/appmodel/wirelog/wire_log_model.hpp"
#include "veltrix/client/line/serial_executor.hpp"
#include "veltrix/client/tasks/wire_view.hpp"
#include "wirelog/wire_log_reading.hpp"

namespace veltrix::appmodel {

namespace {

using state::wire::WireView;
// The model's own writer of the window.
using WireLogWriter = void (WireLogModel::*)(const std::optional<WireLogState>&);

// A live log's newest page, read quietly: a failed read shows nothing and
// the window's next tick tries again.
QCoro::Task<> follow(QPointer<WireLogModel> model, WireLogWriter write,
                     std::function<WireView()> read, std::string id, bool notable_only) {
  std::optional<WireView> newest;
  try {
    auto reading = answer_of(client::in_background<WireView>(read));
    newest = co_await reading;
  } catch (...) {
  }
  if (!newest || !model) co_return;
  const auto& state = model->wire_log();
  if (!state || state->id() != id || state->notable_only != notable_only || !state->view) co_return;
  const WireView& shown = *state->view;
  if (client::has_newer(shown)) co_return;
  if (newest->dropped == shown.dropped && newest->tally.exchanges == shown.tally.exchanges)
    co_return;
  WireLogState now = *state;
  now.view = std::move(newest);
  (model.data()->*write)(now);
}

}  // namespace

void WireLogModel::show_wire_log_page(std::optional<std::uint64_t> offset, bool notable_only) {
  if (!wire_log()) return;
  WireLogState state = *wire_log();
  if (notable_only != state.notable_only) {
    state.notable_only = notable_only;
    offset = state.source == WireLogState::Source::File ? std::optional<std::uint64_t>(0)
                                                         : std::nullopt;
    set_wire_log(state);
  }
  auto read = page_reader(state, ended_wire_log(), client::wire_page_at(offset, notable_only));
  if (!read) return;
  read_wire_log(*this, actions_,
                [this, read = *read, id = state.id(), notable_only]() -> QCoro::Task<> {
                  QPointer<WireLogModel> self(this);
                  auto reading = answer_of(client::in_background<WireView>(read));
                  WireView page = co_await reading;
                  if (!self || !wire_log() || wire_log()->id() != id ||
                      wire_log()->notable_only != notable_only)
                    co_return;
                  WireLogState now = *wire_log();
                  now.view = std::move(page);
                  set_wire_log(now);
                });
}

void WireLogModel::follow_wire_log() {
  const auto& state = wire_log();
  if (!state || state->source != WireLogState::Source::Connection || !state->live || !state->view)
    return;
  if (client::has_newer(*state->view)) return;
  auto read = page_reader(*state, std::nullopt, client::wire_page_at(std::nullopt, state->notable_only));
  if (!read) return;
  follow(QPointer<WireLogModel>(this), &WireLogModel::set_wire_log, *read, state->id(),
         state->notable_only);
}

}  // namespace veltrix::appmodel
