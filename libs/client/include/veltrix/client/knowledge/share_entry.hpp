#pragma once
// What the GDTF Share sheet shows of a catalogue entry beside its own fields:
// the widths of its modes ("Modes" column), the day it last changed
// ("Changed" column), and the list identities of entries, modes, search hits
// and shortlist candidates.
//
//   widths(entry);              // "12/16/24", or "—" when no mode has a footprint
//   last_modified_date(entry);  // "2023-11-14", or "—"

#include <cstdint>
#include <string>

#include "veltrix/knowledge/share/catalogue.hpp"
#include "veltrix/knowledge/share/shortlist.hpp"
#include "veltrix/session/share_records.hpp"

namespace veltrix::client {

// The footprints of the modes that have one, in their order, duplicates
// kept, joined with "/"; an em dash when none has one.
std::string widths(const knowledge::share::ShareEntry& entry);

// The UTC calendar day of `last_modified` (Unix seconds), "YYYY-MM-DD"; an
// em dash when it is absent, zero or negative.
std::string last_modified_date(const knowledge::share::ShareEntry& entry);

// List identities: an entry, a search hit and a candidate by the entry's
// revision id, a mode by its name.
std::uint64_t id(const knowledge::share::ShareEntry& entry);
std::uint64_t id(const session::ShareSearchHit& hit);
std::uint64_t id(const knowledge::share::Candidate& candidate);
const std::string& id(const knowledge::share::ShareMode& mode);

}  // namespace veltrix::client
