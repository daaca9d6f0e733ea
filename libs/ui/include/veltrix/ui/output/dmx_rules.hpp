#pragma once
// The DMX levels sheet's and the hold banner's rules, each a pure function of
// the sheet state (or the hold) it is given: the sheet's subtitle, warnings,
// labels, counts and frame note; a slot row's reset tooltip, landing slot,
// percentage and bands; the channel entry's range; and the compact text of
// the levels a hold keeps on the line.

#include <QtCore/QString>
#include <QtCore/QStringList>
#include <cstdint>
#include <optional>
#include <set>
#include <vector>

#include "veltrix/appmodel/states/dmx_state.hpp"
#include "veltrix/tasks/output/hold_report.hpp"

namespace veltrix::ui {

// --- the sheet

// "{uid}", "{uid} · no DMX" (start address 0xFFFF), "{uid} · DMX {start}"
// (no footprint) or "{uid} · DMX {start}–{last}".
QString dmx_subtitle(const appmodel::DmxState& sheet);
// What the sheet cannot know about the unit, one text per warning, in order.
QStringList dmx_unknowns(const appmodel::DmxState& sheet);
// The label of the toggle that puts one level on every channel.
QString everything_label(appmodel::DmxRowSource source);
// The count of rows away from their default, worded by where the rows came from.
QString raised_count(int n, appmodel::DmxRowSource source);
// Where the frame ends and why: the full frame, a hold's own short-frame
// note, the slot the frame runs to (never below 24), or the general remark.
QString frame_note(const appmodel::DmxState& sheet,
                   const std::optional<tasks::output::HoldReport>& hold);
// The source line's tooltip: the layout's source, then the starting levels'.
QString source_tooltip(const std::string& layout_source,
                       const std::optional<std::string>& starts_source);
// The line above the buttons: the live text while held, else the editing one.
QString dmx_explanation(bool held);

// A row differs from its default when its level and default are not equal,
// an absent value counting as a value of its own.
bool differs_from_default(const appmodel::DmxRow& row);
int rows_off_default(const appmodel::DmxState& sheet);
// Hold needs something to send: one level for every channel, the chosen
// channel of a unit without rows, or at least one row with a level.
bool hold_allowed(const appmodel::DmxState& sheet);
// Every row back to its default (a row without one to not being sent).
void reset_all(appmodel::DmxState& sheet);
// The slot table's height with its header, each `row` high (26 at actual
// size): (rows + 1) × row + 8, at most 380; taller rows scroll sooner, and
// the sheet keeps the height it has at actual size.
int slot_scroll_height(int rows, int row = 26);

// --- the rows

// The first row with `channel`'s level; none when no row has the channel.
std::optional<int> level_of(const appmodel::DmxState& sheet, int channel);
// Sets the level of the first row with `channel`; false when there is none.
bool set_level(appmodel::DmxState& sheet, std::optional<int> level, int channel);
// "DMX {start + channel − 1}"; none without a start address (or with 0xFFFF).
std::optional<QString> landing_channel(const appmodel::DmxState& sheet);
// The reset button's tooltip, by where the default comes from.
QString reset_help(const appmodel::DmxRow& row);
// A level's percentage of 255, rounded half away from zero.
int level_percent(int level);
// A slider's or the one level's value as a level: rounded half away from zero.
int rounded_level(double value);
// The model file's bands, one per line: "{from}–{to}  {meaning}".
QString bands_tooltip(const appmodel::DmxRow& row);
// The mark beside a name that is not the unit's own, and its tooltip; empty
// for the unit's own names and unnamed rows.
QString label_mark(appmodel::DmxRow::LabelSource source);
QString label_mark_tooltip(appmodel::DmxRow::LabelSource source);

// --- the channel entry of a unit without rows

// The highest channel: the footprint held within 1–512, 512 without one.
int last_channel(const std::optional<std::uint16_t>& footprint);
// A typed channel brought into 1–last.
int clamp_channel(long long typed, int last);
// "No slot table reported", with " · {n} channels" ("1 channel") when the
// footprint is known.
QString slot_table_note(const std::optional<std::uint16_t>& footprint);

// --- the hold banner

// The held channels as "{ch} → {value}" (the first six raised ones, three
// spaces apart, then "+{more}"), then "{r} at defaults" for those at rest.
QString held_levels_text(const std::vector<tasks::output::HeldChannel>& channels,
                         const std::set<std::uint16_t>& resting);

}  // namespace veltrix::ui
