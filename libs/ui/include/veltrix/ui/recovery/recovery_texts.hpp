#pragma once
// The words of the interrupted-work sheet: the caption by which program
// quit, each task's title by kind with the unit it ran on, who ran it and
// when, what a load, a mode sweep or held DMX output left behind, and what
// an action did. Texts are looked up in the current language; values from
// the engine (ports, program names, the put-back's sentences) stay as they
// are. Pure.
//
//   recovery_who(run)                       // "the command line (pid 42)"
//   outcome_said(RecoveryClosed{summary})   // "Closed: 12 polls over 90.5 s, 0 unanswered. …"

#include <optional>
#include <vector>

#include <QtCore/QString>

#include "veltrix/appmodel/states/fixture.hpp"
#include "veltrix/appmodel/states/held_output_state.hpp"
#include "veltrix/appmodel/states/recovery_outcome.hpp"
#include "veltrix/appmodel/states/recovery_state.hpp"

namespace veltrix::ui {

using InterruptedTask = state::running::Task;
using InterruptedKind = state::running::TaskKind;

// The caption under the sheet's title: by the one program every run shares.
QString recovery_subtitle(const std::vector<session::InterruptedRun>& runs);

// The kind's symbol name.
QString recovery_symbol(InterruptedKind kind);
// "Monitoring %1", "Channel walk of %1", … with the unit.
QString recovery_title(InterruptedKind kind, const QString& unit);
// The task's unit: "no fixture" without one; the bare UID when it is not
// among `fixtures` or its title is the UID; else "Title (UID)".
QString recovery_unit(const InterruptedTask& task, const std::vector<appmodel::Fixture>& fixtures);
// "the app", "the command line (pid 42)", "an assistant's server (pid 42)",
// or the program's own name with its pid.
QString recovery_who(const session::InterruptedRun& run);
// "On {port}, started {when} by {who}".
QString recovery_row_subtitle(const session::InterruptedRun& run, const InterruptedTask& task);

// A line under a task, with its mark when it has one (the symbol's name)
// and whether the mark and text take the caution colour.
struct MarkedLine {
  QString text;
  QString symbol;  // empty: plain text
  bool caution = false;
  friend bool operator==(const MarkedLine&, const MarkedLine&) = default;
};
// The load's line; only for loads.
QString load_line(const QString& unit);
// What a restore cut short left undone; none for other kinds.
std::optional<MarkedLine> restore_line(const InterruptedTask& task);
// What a mode sweep left; none for other kinds.
std::optional<MarkedLine> sweep_line(const InterruptedTask& task);
// What became of the DMX output a task held.
MarkedLine output_line(const InterruptedTask& task, const appmodel::HeldOutputState& state);
// Whether the row says anything of held output: held, and not on the simulated line.
bool shows_output(const InterruptedTask& task);

// What an action did, as the row says it in place of its choices.
QString outcome_said(const appmodel::RecoveryOutcome& outcome);

// Whether the row offers "Put Back": a sweep that left its unit in another personality.
bool offers_put_back(const InterruptedTask& task);

}  // namespace veltrix::ui
