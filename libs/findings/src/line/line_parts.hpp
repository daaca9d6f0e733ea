#pragma once
// The pieces the line's findings are made of, shared by the whole line's
// judgement (line_findings, address_findings) and the findings kept up to
// date unit by unit (KeptLineFindings), so both word every finding alike.
// A line is indexed by position; a piece reads only the positions it is
// given, so a line may hold null where a position is not part of it.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "veltrix/findings/line/address.hpp"
#include "veltrix/findings/line/line_finding.hpp"
#include "veltrix/findings/snapshot/diagnostic_snapshot.hpp"
#include "veltrix/text/locale.hpp"

namespace veltrix::findings::line::parts {

using Line = std::span<const snapshot::DiagnosticSnapshot* const>;

// Two ranges of a pair of units and the slots both cover.
struct Overlap {
  Range low;   // of the lower-positioned unit
  Range high;  // of the other
  Run shared;
};

// Two positions, the lower first.
using Pair = std::pair<std::size_t, std::size_t>;

// (manufacturer code, DEVICE_INFO model id).
using ModelKey = std::pair<std::uint16_t, std::uint16_t>;
ModelKey model_key(const snapshot::DiagnosticSnapshot& unit);

// Whether two snapshots of a unit read alike to every piece here: the same
// UID and universe, names, model, mode, addresses and footprints (the root's
// and each module's), firmware and communication count. Every field a piece
// reads is compared, so a unit read again alike changes no finding.
bool same_reading(const snapshot::DiagnosticSnapshot& a, const snapshot::DiagnosticSnapshot& b);

// The ranges of the unit at `position`: its root device first, then its
// sub-devices in order.
void unit_ranges(std::size_t position, const snapshot::DiagnosticSnapshot& unit, std::vector<Range>& out);

// The slots two ranges of different units share, as the lower unit's record.
std::optional<Overlap> overlap(const Range& x, const Range& y);

// One record joining two root ranges on exactly the same slots.
bool identical(const std::vector<Overlap>& records);

// The runs merged (merge_runs), each as its span, as a list: "1–6 and 9".
std::string runs_text(std::vector<Run> runs);

class PairSlotTextsKept;

// "line-address-shared" or "line-address-overlap" for one pair; with the
// two units' texts (unit_text) where the caller keeps them, the lower's
// first, and the slot texts of pairs worded before where it keeps those.
LineFinding pair_finding(Line line, const Pair& pair, const std::vector<Overlap>& records,
                         const text::Locale& locale, const std::string* low_text = nullptr,
                         const std::string* high_text = nullptr, PairSlotTextsKept* slot_texts = nullptr);

// "line-address-shared-group" for the units (in order) on the same slots.
LineFinding group_finding(Line line, const Run& slots, const std::vector<std::size_t>& units,
                          const text::Locale& locale);

// The personality findings of one model's units (two or more, in order).
void personality_findings(Line line, const std::vector<std::size_t>& group, const text::Locale& locale,
                          std::vector<LineFinding>& out);

// Its two forms: the unit at `unit` in a mode apart from the `others` of
// its model (`front` the model's first unit, `majority` the first of the
// others), and the model's units split between modes, none the most.
LineFinding odd_one_out(Line line, std::size_t unit, std::size_t front, std::size_t others, std::size_t majority,
                        const text::Locale& locale);
LineFinding personality_split(Line line, const std::vector<std::size_t>& group, const text::Locale& locale);

// The communication findings of a whole line (every position read).
void comms_findings(Line line, const text::Locale& locale, std::vector<LineFinding>& out);

// Its pieces: a unit's count of corrupted frames, every counted unit
// corrupting frames (`counted` in order, with their counts), and one unit
// among `clean` that do not.
std::uint32_t comms_total(const rdm::pid::comms::CommsStatus& counts);
LineFinding comms_all(Line line, const std::vector<std::pair<std::size_t, std::uint32_t>>& counted,
                      const text::Locale& locale);
LineFinding comms_one_unit(Line line, std::size_t unit, std::uint32_t total, std::size_t clean,
                           const text::Locale& locale);

// The firmware finding of one model's units (two or more, in order).
void firmware_findings(Line line, const std::vector<std::size_t>& group, const text::Locale& locale,
                       std::vector<LineFinding>& out);

// Worst first, keeping the order otherwise.
void sort_worst_first(std::vector<LineFinding>& findings);

}  // namespace veltrix::findings::line::parts
