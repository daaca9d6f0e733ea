/*
 * Maps repair notes and their file paths to and from JSON, and works out a unit's current
 * complaint from its list of notes. The codecs are built on first use and handed out by reference,
 * so later calls share one object. The saved note's codec nests the note itself and borrows the
 * path codec, which the snapshot and behaviour records use as well.
 */
#include "veltrix/stores/captures/repair_note.hpp"

#include "veltrix/stores/captures/path_text.hpp"
#include "veltrix/json/converted.hpp"
#include "veltrix/json/record.hpp"
#include "veltrix/rdm/pid/text/stored.hpp"

namespace veltrix::stores::captures {

namespace fs = std::filesystem;

// Paths travel as plain JSON strings. The reading half returns nullopt for whatever text it gets,
// so it never reports a problem of its own.
const json::Codec& path_text() {
  static const json::Converted<fs::path, std::string> codec(
      "", nullptr, [](const fs::path& path) { return path.string(); },
      [](std::string&& text, fs::path& out) -> std::optional<std::string> {
        out = fs::path(std::move(text));
        return std::nullopt;
      });
  return codec;
}

// The pointer argument only picks the overload by type; it is never read, so null will do.
const json::Codec& json_codec(const RepairNote*) {
  static const auto record =
      json::Record<RepairNote>(
          "RepairNote",
          "What the tech did to the unit, in their own words (\"replaced fan, reseated\n"
          "ribbon\"). The seed of a repair history: a file of its own in the unit's\n"
          "captures folder, never part of a snapshot (the snapshot is what the fixture\n"
          "said; the note is what the bench did), and nothing that leaves the machine.\n"
          "\n"
          "`about_unix_ms` is the `taken_at_unix_ms` of the report the note was written\n"
          "against: how the note is shown beside that report and how the history files\n"
          "it under the right visit. Absent, the note is about the unit in general.\n"
          "Several notes may be written against one report: a log appended to, never a\n"
          "field edited in place.")
          .field("uid", &RepairNote::uid)
          .field("about_unix_ms", &RepairNote::about_unix_ms)
          .omit_when_none()
          .field("written_at_unix_ms", &RepairNote::written_at_unix_ms)
          .field("text", &RepairNote::text, rdm::pid::text::stored::note(),
                 "What the tech typed. May be empty on a note that only sets the\n"
                 "complaint. Read back as a note: a foreign backup's is not this\n"
                 "bench's tech's.")
          .field("symptoms", &RepairNote::symptoms,
                 "The complaint the unit came in with, when this note sets it: what the\n"
                 "customer said, as [`Symptom`]s, so that the report can bring what\n"
                 "explains it to the top. The unit's current complaint is the newest note\n"
                 "that sets one ([`current_complaint`]). A present empty list clears it;\n"
                 "an absent list leaves it as it was.")
          .omit_when_none();
  return record;
}

const json::Codec& json_codec(const SavedNote*) {
  static const auto record =
      json::Record<SavedNote>("SavedNote", "One of a unit's stored repair notes.")
          .field("path", &SavedNote::path, path_text(), "The note's file.")
          .field("note", &SavedNote::note, "The note as read from it.");
  return record;
}

// Searches from the back, so the notes must come oldest first. A present but empty list is still a
// set value and ends the search: with notes setting [A], nothing, [] in that order the result is
// the empty list, not [A]. Nullopt means that no note ever set a complaint.
std::optional<std::vector<findings::symptom::Symptom>> current_complaint(const std::vector<SavedNote>& notes) {
  for (auto it = notes.rbegin(); it != notes.rend(); ++it) {
    if (it->note.symptoms) return it->note.symptoms;
  }
  return std::nullopt;
}

}  // namespace veltrix::stores::captures
