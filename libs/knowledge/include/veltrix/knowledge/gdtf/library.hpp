#pragma once
// gdtf::GdtfLibrary: the GDTF files of one folder as one load found them,
// with what went wrong named per file. A load goes through the folder's
// ".gdtf" files in byte order of their names within a read budget, and a
// process-wide cache spares files unchanged since the last load (same path,
// size and modification time to the nanosecond); their cost is charged again,
// so an unchanged folder counts against the budget as it did the first time.
//
//   auto library = GdtfLibrary::load_dir_within(*default_dir(), locale, simulated, kReadBudget);
//   for (const GdtfProfile* p : library.describing(0x4D50, 0x0110)) ...
//
// Simulator samples (revision "Simulator sample", or the FixtureTypeID of one
// of the two sample documents) are listed in `not_for_this_bench` instead of
// `profiles` unless the session is on the simulated line.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "veltrix/knowledge/gdtf/profile.hpp"
#include "veltrix/text/locale.hpp"
#include "veltrix/text/sentence.hpp"

namespace veltrix::knowledge::gdtf {

// $VELTRIX_GDTF_DIR when set and not empty, else "gdtf" in the data folder.
// Neither created nor checked.
std::optional<std::filesystem::path> default_dir();

// The last component of a path as text (bytes that are not UTF-8 replaced);
// the whole path when it has none.
std::string file_name(const std::filesystem::path& path);

// How much one load of a folder may read.
struct ReadBudget {
  std::uint64_t files = 10000;       // candidates gone through
  std::uint64_t bytes = 256u << 20;  // bytes charged (raw directory reading plus inflated)
  // 1 per profile plus its modes, software versions and their personalities.
  std::uint64_t entries = 250000;
};
inline constexpr ReadBudget kReadBudget{};

struct GdtfLibrary {
  std::optional<std::string> dir;  // none only for the library of no folder
  std::vector<GdtfProfile> profiles;
  std::vector<text::Sentence> problems;
  std::vector<std::string> not_for_this_bench;
  std::vector<std::string> ignored;  // other visible regular files, byte order
  friend bool operator==(const GdtfLibrary&, const GdtfLibrary&) = default;

  // Never fails: an unreadable folder, each unreadable file and a spent
  // budget become problems rendered in `locale`.
  static GdtfLibrary load_dir_within(const std::filesystem::path& folder, const text::Locale& locale,
                                     bool simulated, const ReadBudget& budget);

  // The profiles, in library order, whose RDM block names this manufacturer
  // and this model; a model id of 0 matches nothing.
  std::vector<const GdtfProfile*> describing(std::uint16_t manufacturer_id,
                                             std::uint16_t model_id) const;
};

const json::Codec& json_codec(const GdtfLibrary*);

}  // namespace veltrix::knowledge::gdtf
