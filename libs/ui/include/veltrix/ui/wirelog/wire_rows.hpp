#pragma once
// Wire-log rows: how one recorded exchange reads in the wire-log window.
// The table's "Time", "Took", "Sent", "To" and "Came back" cells, the
// colour of the last, the facts line above the detail pane's bytes, and the
// bytes spaced in pairs. Pure functions of one row; they never fail: every
// missing part of an exchange has its own wording. Numbers are written in
// the application's current locale (QLocale()); names, UIDs and bytes from
// the line are shown as they are (the bytes through client::spaced_hex).
//
//   wire_seconds(12345678);   // "12.346 s"
//   wire_answer(row);         // "Late · ACK · 4 bytes · 2 queued"

#include <cstdint>
#include <optional>

#include <QtCore/QString>

#include "veltrix/state/wire/view.hpp"
#include "veltrix/ui/toolbox/severity_palette.hpp"

namespace veltrix::ui {

// Microseconds as seconds with three decimals and " s".
QString wire_seconds(std::uint64_t micros);
// Microseconds as milliseconds with one decimal and " ms".
QString wire_millis(std::uint64_t micros);

// What was sent: the command and PID, a discovery branch, the held DMX
// frame (at most eight levels), a release or the device list.
QString wire_sent(const state::wire::WireRow& row);
// To whom: the destination with its sub-device, or a discovery branch's bounds.
QString wire_target(const state::wire::WireRow& row);
// What came back, its parts joined by " · ".
QString wire_answer(const state::wire::WireRow& row);
// The colour of the answer: none (the text's own) unless the row is notable,
// then caution when late, else fault.
std::optional<SeverityColour> wire_answer_colour(const state::wire::WireRow& row);
// The detail pane's first line: the exchange's number, the request's
// source, PID, transaction and parameter length, and the patience.
QString wire_facts(const state::wire::WireRow& row);

}  // namespace veltrix::ui
