#pragma once
// RepairNote: what the technician wrote about a unit, in their own words, and
// the complaint it came in with when the note sets one. A file of its own in
// the unit's folder, written once; SavedNote is one entry of a unit's notes.
//
// JSON: {"uid", "about_unix_ms"?, "written_at_unix_ms", "text", "symptoms"?},
// the optional two left out when absent (null reads as absent); `text` read
// back through the note rule (at most 8192 bytes, layout controls cleaned).

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "veltrix/findings/symptom/symptom.hpp"
#include "veltrix/rdm/uid.hpp"

namespace veltrix::json {
class Codec;
}

namespace veltrix::stores::captures {

// Longest note text, in bytes.
inline constexpr std::size_t kNoteMaxBytes = 8192;

struct RepairNote {
  rdm::Uid uid;
  std::optional<std::uint64_t> about_unix_ms;  // the snapshot it was written against
  std::uint64_t written_at_unix_ms = 0;
  std::string text;                                         // trimmed; may be empty
  std::optional<std::vector<findings::symptom::Symptom>> symptoms;  // sorted, no repeats

  friend bool operator==(const RepairNote&, const RepairNote&) = default;
};

const json::Codec& json_codec(const RepairNote*);

struct SavedNote {
  std::filesystem::path path;  // the unit folder joined with the file name
  RepairNote note;
  friend bool operator==(const SavedNote&, const SavedNote&) = default;
};

const json::Codec& json_codec(const SavedNote*);

// The unit's current complaint: the symptoms of the newest note (in listing
// order, oldest first) that holds a list; none when no note sets one. An
// empty list (a cleared complaint) is a complaint of no symptoms.
std::optional<std::vector<findings::symptom::Symptom>> current_complaint(const std::vector<SavedNote>& notes);

}  // namespace veltrix::stores::captures
