#pragma once
// Matching a unit to the GDTF file and DMX mode a console patches it by:
// the file by RDM ids and firmware (exact, placeholder, nearest below,
// nearest above), the mode by the file's personality mapping or, failing
// that, by width, with findings that say what was settled and on what basis.
//
//   GdtfMatch m = gdtf::match_fixture(library, snapshot, locale);
//   if (m.mode) show(*m.mode);   // the console's name for the unit's mode

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "veltrix/findings/assess/finding.hpp"
#include "veltrix/knowledge/gdtf/library.hpp"
#include "veltrix/findings/snapshot/diagnostic_snapshot.hpp"
#include "veltrix/text/locale.hpp"
#include "veltrix/rdm/uid.hpp"

namespace veltrix::knowledge::gdtf {

// How a mode name was arrived at.
enum class ModeSource : std::uint8_t {
  Rdm,    // "rdm": the file's RDM mapping named the personality
  Width,  // "width": the only mode of the file as wide as the unit
};

// A file named without the whole profile.
struct GdtfRef {
  std::string file;
  std::string name;
  std::string manufacturer;
  std::optional<std::string> revision;

  static GdtfRef of(const GdtfProfile& profile) {
    return GdtfRef{profile.file, profile.name, profile.manufacturer, profile.revision};
  }
  friend bool operator==(const GdtfRef&, const GdtfRef&) = default;
};

// One personality of the matched firmware and the console's mode for it.
struct ModeRow {
  std::uint8_t personality = 0;
  std::string mode;
  std::optional<std::uint16_t> footprint;     // of the file's mode of that name
  std::optional<std::string> fixture_name;    // the current row only
  bool current = false;

  friend bool operator==(const ModeRow&, const ModeRow&) = default;
};

struct GdtfMatch {
  rdm::Uid uid;
  std::uint16_t manufacturer_id = 0;
  std::uint16_t model_id = 0;
  std::uint32_t software_version_id = 0;
  std::optional<std::string> software_version;
  std::uint8_t personality = 0;
  std::optional<std::string> personality_name;
  std::optional<std::string> mode;
  std::optional<ModeSource> mode_source;
  std::vector<std::string> mode_candidates;
  std::optional<GdtfRef> profile;
  std::optional<std::uint32_t> matched_software_version_id;
  bool approximate = false;
  bool firmware_placeholder = false;
  std::uint16_t footprint = 0;  // the unit's placing footprint
  std::optional<std::uint16_t> profile_footprint;
  bool footprint_mismatch = false;
  std::vector<ModeRow> modes;
  std::vector<GdtfRef> others;
  std::vector<findings::assess::Finding> findings;

  friend bool operator==(const GdtfMatch&, const GdtfMatch&) = default;
};

// The file and mode of the unit `snapshot` read, from `library`. Never fails;
// sentences rendered in `locale`.
GdtfMatch match_fixture(const GdtfLibrary& library, const findings::snapshot::DiagnosticSnapshot& snapshot,
                        const text::Locale& locale);

// The modes of `profiles` exactly `footprint` wide, each name once, with the
// file it was first found in; empty for footprint 0.
std::vector<std::pair<const GdtfProfile*, std::string>> modes_of_width(
    std::span<const GdtfProfile* const> profiles, std::uint16_t footprint);

// Settles `match` from the same-width modes: one sets the mode, several are
// listed as candidates, none says nothing.
void match_by_width(GdtfMatch& match,
                    const std::vector<std::pair<const GdtfProfile*, std::string>>& modes,
                    const text::Locale& locale);

const json::Codec& json_codec(const ModeSource*);
const json::Codec& json_codec(const GdtfRef*);
const json::Codec& json_codec(const ModeRow*);
const json::Codec& json_codec(const GdtfMatch*);

}  // namespace veltrix::knowledge::gdtf
