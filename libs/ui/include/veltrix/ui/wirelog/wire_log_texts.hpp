#pragma once
// The wire-log window's words and page arithmetic, apart from its widgets:
// the window title of the log shown, the header's heading and line, the
// pager's range and the offsets each pager button and the filter ask the
// model for. Pure functions of the model's wire-log state.
//
//   wire_log_title(state);                   // "Wire Log — Universe 3"
//   wire_older_offset(400);                  // 0, never below it

#include <cstdint>
#include <optional>

#include <QtCore/QString>

#include "veltrix/appmodel/states/universe_line.hpp"
#include "veltrix/appmodel/states/wire_log_state.hpp"

namespace veltrix::ui {

// Rows a page holds at most; "Older" steps back by as many.
inline constexpr std::uint64_t kWirePageRows = 1000;

// "Wire Log", "Wire Log — {file name}" for a file, "Wire Log — Universe {n}"
// for a rig line's log.
QString wire_log_title(const std::optional<appmodel::WireLogState>& state);
// "This Connection", "The Connection That Ended" or "A Saved Log".
QString wire_log_heading(appmodel::WireLogState::Source source);
// "Universe {n} ({port}) on {node}", without " on …" when the line has no node.
QString wire_log_line_text(const appmodel::UniverseLine& line);

// Whether the pager shows: an older or a newer page exists.
bool wire_pager_shown(const state::wire::WireView& view);
// "Rows {first}–{last} of {matched}", "… of the {matched} worth a look" while filtered.
QString wire_range_text(const state::wire::WireView& view, bool notable_only);
// The offset "Older" asks for: one page back, never below 0.
std::uint64_t wire_older_offset(std::uint64_t offset);
// The offset "Newer" asks for: just after this page's rows.
std::uint64_t wire_newer_offset(const state::wire::WireView& view);
// The offset the filter check box asks for: the first page of a file, the
// newest (none) of a live or ended log.
std::optional<std::uint64_t> wire_filter_offset(appmodel::WireLogState::Source source);

}  // namespace veltrix::ui
