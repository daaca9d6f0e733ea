#pragma once
// The roster of a line: what this discovery found set against what the
// previous discovery of the same line recorded, so that a technician back at
// a rig knows at once which fixtures went dark and which are new; and, on an
// Art-Net rig, a UID answering on two universes or a unit that moved.
//
//   auto r = roster::roster(store, universe, found, unresolved, locale);
//   if (!r) first_look();                            // nothing recorded before
//   for (const auto& f : r->findings) show(f);       // "line-missing", "line-arrived"
//
// Reads the captures store, never writes to it: the caller records the new
// discovery after the roster is made. Nothing here fails.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "veltrix/findings/assess/finding.hpp"
#include "veltrix/stores/captures/captures.hpp"
#include "veltrix/stores/captures/line_record.hpp"
#include "veltrix/findings/line/line_finding.hpp"
#include "veltrix/text/locale.hpp"
#include "veltrix/rdm/uid.hpp"
#include "veltrix/rdm/universe.hpp"

namespace veltrix::tasks::roster {

// A unit the last discovery listed that this one did not, with what the bench
// remembers of it from its newest stored snapshot.
struct MissingFixture {
  rdm::Uid uid;
  std::optional<std::string> label;  // DEVICE_LABEL, none when blank
  std::optional<std::string> model;  // DEVICE_MODEL_DESCRIPTION
  std::optional<std::uint64_t> last_captured_unix_ms;

  friend bool operator==(const MissingFixture&, const MissingFixture&) = default;
};

struct Roster {
  std::optional<rdm::PortAddress> universe;  // the previous record's; none on a widget's line
  std::uint64_t previous_at_unix_ms = 0;
  std::size_t expected = 0;  // the previous discovery's units, listed or unresolved
  std::size_t found = 0;     // this discovery's, found or unresolved
  std::vector<MissingFixture> missing;  // in the previous listing's order
  std::vector<rdm::Uid> arrived;        // in this discovery's order
  std::vector<findings::assess::Finding> findings;  // "line-missing", "line-arrived"; ok

  friend bool operator==(const Roster&, const Roster&) = default;
};

// What one universe of a rig found in this discovery.
struct UniverseRoll {
  std::vector<rdm::Uid> uids;
  rdm::PortAddress universe;
};

// This discovery against the newest recorded one of the line; none when the
// line has no record yet (the bench's first look at it).
std::optional<Roster> roster(const stores::captures::Captures& store,
                             std::optional<rdm::PortAddress> universe,
                             std::span<const rdm::Uid> found, std::span<const rdm::Uid> unresolved,
                             const text::Locale& locale);

// This discovery against `previous`.
Roster roster_against(const stores::captures::Captures& store, const stores::captures::LineRecord& previous,
                      std::span<const rdm::Uid> found, std::span<const rdm::Uid> unresolved,
                      const text::Locale& locale);

// A UID answering on two universes or more ("line-uid-two-universes"), and,
// with a store, a unit answering on a universe other than the one whose
// newest record before `at_unix_ms` listed it ("line-moved-universe"); all
// warnings, in that order.
std::vector<findings::line::LineFinding> across_universes(const stores::captures::Captures* store,
                                                std::span<const UniverseRoll> rolls,
                                                std::uint64_t at_unix_ms,
                                                const text::Locale& locale);

// A unit's name: its label when not blank, its model description when not
// blank, the registered name of its manufacturer, or "fixture".
std::string unit_name(const rdm::Uid& uid, const std::optional<std::string>& label,
                      const std::optional<std::string>& model);

const json::Codec& json_codec(const MissingFixture*);
const json::Codec& json_codec(const Roster*);

}  // namespace veltrix::tasks::roster
