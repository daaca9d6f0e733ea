// Opening the wire log window on a log: the live log of the line the
// technician is looking at (on a rig the selected universe, else the
// selected unit's, else the first), the log kept when the connection ended,
// or a saved file, whose first page is read in the background. Opening
// another log replaces what the one window shows.

#include <qcoro/qcorofuture.h>

#include "line_answer.hpp"
#include "veltrix/appmodel/core_facts.hpp"
#include "veltrix/appmodel/wirelog/wire_log_model.hpp"
#include "veltrix/client/line/serial_executor.hpp"
#include "wirelog/wire_log_reading.hpp"

namespace veltrix::appmodel {

namespace {

// Nullopt both off a rig and on a rig that lists no universes; the caller passes it to
// client_for_universe as it is.
std::optional<std::uint16_t> universe_to_show(const CoreFacts& facts, const CoreActions& actions) {
  if (!facts.rig_connected()) return std::nullopt;
  if (actions.selected_universe()) return actions.selected_universe();
  // A selected unit whose row has no universe does not end the search: with universes 1 and 3
  // listed, a selected unit on 3 gives 3, and one without a universe falls through to 1.
  if (facts.selected_uid())
    for (const Fixture& row : facts.fixtures())
      if (row.uid == *facts.selected_uid() && row.universe) return row.universe;
  if (!facts.universes().empty()) return facts.universes().front().universe;
  return std::nullopt;
}

// The opened file and its first page cross back from the background together, so one set_wire_log
// shows both.
struct OpenedFile {
  std::optional<client::WireLogFile> file;
  state::wire::WireView view;
};

}  // namespace

// With no client for the line it falls back to the log kept from the ended connection.
void WireLogModel::show_wire_log() {
  const std::optional<std::uint16_t> universe = universe_to_show(facts_, actions_);
  LineClientPtr line = actions_.client_for_universe(universe);
  if (!line) {
    show_ended_wire_log();
    return;
  }
  WireLogState state;
  state.source = WireLogState::Source::Connection;
  state.universe = universe;
  state.live = client::LiveWireLog::of(*line);
  // Set before the page is asked for, because show_wire_log_page works from wire_log() and returns
  // at once when there is none.
  set_wire_log(state);
  set_wire_log_window_request(wire_log_window_request() + 1);
  show_wire_log_page(std::nullopt, false);
}

// A window on a live log or a file stays open; only one showing the ended log closes with it.
void WireLogModel::forget_ended_wire_log() {
  set_ended_wire_log(std::nullopt);
  if (wire_log() && wire_log()->source == WireLogState::Source::Ended) set_wire_log(std::nullopt);
}

void WireLogModel::show_ended_wire_log() {
  if (!ended_wire_log()) return;
  // The state carries no log of its own here: page_reader takes it from ended_wire_log().
  WireLogState state;
  state.source = WireLogState::Source::Ended;
  set_wire_log(state);
  set_wire_log_window_request(wire_log_window_request() + 1);
  show_wire_log_page(std::nullopt, false);
}

void WireLogModel::show_wire_log_file(const std::string& path) {
  WireLogState state;
  state.source = WireLogState::Source::File;
  state.path = path;
  set_wire_log(state);
  set_wire_log_window_request(wire_log_window_request() + 1);
  // For a file the id is its path. It is taken now, to be compared once the file is open.
  const std::string id = state.id();
  const bool notable_only = state.notable_only;
  read_wire_log(
      *this, actions_,
      [this, path, id, notable_only]() -> QCoro::Task<> {
        // The model may be destroyed while the file is being read, so `this` is used after the
        // await only if `self` still holds.
        QPointer<WireLogModel> self(this);
        auto opening = answer_of(client::in_background<OpenedFile>([path, notable_only] {
          auto file = client::WireLogFile::open(path);
          auto view = file.view(client::wire_page_at(0, notable_only));
          return OpenedFile{std::move(file), std::move(view)};
        }));
        OpenedFile opened = co_await opening;
        // The window may have closed or moved to another log meanwhile; the late result is then
        // dropped.
        if (!self || !wire_log() || wire_log()->id() != id) co_return;
        // Starts from the state as it is now, not the one from before the await, so changes made
        // in between are kept.
        WireLogState now = *wire_log();
        now.file = std::move(opened.file);
        now.view = std::move(opened.view);
        set_wire_log(now);
      },
      [this, id] {
        // Runs after the failure was reported, and closes the window only if it still shows this
        // file.
        if (wire_log() && wire_log()->id() == id) set_wire_log(std::nullopt);
      });
}

std::optional<UniverseLine> WireLogModel::wire_log_line(
    std::optional<std::uint16_t> universe) const {
  if (!universe) return std::nullopt;
  for (const UniverseLine& line : facts_.universes())
    if (line.universe == *universe) return line;
  return std::nullopt;
}

}  // namespace veltrix::appmodel
