// JSON form of a parameter table export.

#include "veltrix/knowledge/export/pid_export.hpp"
#include "veltrix/findings/manufacturer_pids/hex_u16.hpp"
#include "veltrix/json/record.hpp"

namespace veltrix::knowledge::export_ {

namespace {

using findings::manufacturer_pids::ManufacturerPidFile;
using findings::manufacturer_pids::PidEntry;

// A parameter as the export answers it: unlike the table file, every key is
// written, an absent value as null and no labels as [].
const json::Codec& exported_entry() {
  // Built on the first call and kept until the program ends, so the returned reference stays
  // valid; the language makes that first build thread-safe. Modifiers such as defaulted() belong
  // to the field named just before them, so a new field must not be slipped between the two. No
  // field here has an omit modifier, which is what keeps an absent metadata value in the output.
  static const auto record =
      json::Record<PidEntry>("ExportedPidEntry", "One parameter of the export, every key written.")
          .field("pid", &PidEntry::pid, findings::manufacturer_pids::hex_u16())
          .field("name", &PidEntry::name)
          .field("data_type", &PidEntry::data_type)
          .field("settable", &PidEntry::settable)
          .field("labels", &PidEntry::labels)
          .defaulted()
          .field("metadata_version", &PidEntry::metadata_version)
          .field("metadata_json", &PidEntry::metadata_json);
  return record;
}

const json::Codec& exported_entries() {
  // The element codec is passed explicitly: leaving it to PidEntry's own codec would bring back
  // the table file's form, where absent values are left out.
  static const auto codec = json::list_codec<std::vector<PidEntry>>(exported_entry());
  return codec;
}

// The proposed table file inside the export, its entries as above.
const json::Codec& exported_file() {
  // Keys at this level can still vanish, unlike those of the entries: source when it is absent,
  // wanted when it is empty. An export of two new PIDs with nothing undescribed thus has pids with
  // two entries and no wanted key.
  static const auto record =
      json::Record<ManufacturerPidFile>("ExportedPidFile", "The proposed table file of an export.")
          .field("manufacturer_id", &ManufacturerPidFile::manufacturer_id, findings::manufacturer_pids::hex_u16())
          .field("manufacturer", &ManufacturerPidFile::manufacturer)
          .field("source", &ManufacturerPidFile::source)
          .omit_when_none()
          .field("pids", &ManufacturerPidFile::pids, exported_entries())
          .field("wanted", &ManufacturerPidFile::wanted, findings::manufacturer_pids::hex_u16_list())
          .defaulted()
          .omit_when_empty();
  return record;
}

}  // namespace

// The pointer argument is unnamed and never read; its type alone picks the overload, so a null
// pointer of that type will do.
const json::Codec& json_codec(const PidChange*) {
  // Both sides go through exported_entry, so they show the same keys and a reader can compare them
  // one by one, even where one side has null.
  static const auto record =
      json::Record<PidChange>("PidChange",
                              "One PID the library already has, but not as the fixture describes it.")
          .field("pid", &PidChange::pid)
          .field("table", &PidChange::table, exported_entry())
          .field("fixture", &PidChange::fixture, exported_entry());
  return record;
}

const json::Codec& json_codec(const PidExport*) {
  // The file key needs exported_file here, or its entries would be written in the table file's
  // form. The keys new, changed, known and undescribed split the PIDs: export_pids_with puts a
  // parameter in at most one of them, and in none when a table names it but the fixture does not
  // describe it. A PID under undescribed shows up a second time in file.wanted, which is copied
  // from that list.
  static const auto record =
      json::Record<PidExport>("PidExport",
                              "The result of [`export_pids`]: the file to write, and the accounting\n"
                              "behind it.")
          .field("manufacturer_id", &PidExport::manufacturer_id)
          .field("model", &PidExport::model,
                 "Fixture identity as stamped into `file.source`, for a UI that wants\n"
                 "to show what it is about to write.")
          .field("file", &PidExport::file, exported_file(),
                 "New and changed entries only, in PID order. Empty when the library\n"
                 "already has everything the fixture describes.")
          .field("new", &PidExport::new_pids, "PIDs the fixture describes that no loaded table names.")
          .field("changed", &PidExport::changed,
                 "PIDs a table names differently from the fixture \u2014 a stale entry, a\n"
                 "firmware that renamed something, or a table that was wrong. The\n"
                 "fixture's version is what goes in `file`; the table's stays here so\n"
                 "a curator can weigh the two.")
          .field("known", &PidExport::known,
                 "PIDs the fixture describes exactly as the table already has them.")
          .field("undescribed", &PidExport::undescribed,
                 "Manufacturer PIDs the fixture lists but will not describe, and no\n"
                 "loaded table names. A manual or a traffic capture is the only source\n"
                 "left for these.\n"
                 "\n"
                 "These are the rows a report still shows as raw hex. They are also\n"
                 "copied into `file.wanted`, so the capture carries them to the\n"
                 "curator.")
          .field("problems", &PidExport::problems,
                 "Why this capture cannot be published, if it cannot. Empty is the\n"
                 "normal case, and a UI offers the capture only when it is empty \u2014\n"
                 "which keeps the simulator's 0x7FF1 units, and any other unit in\n"
                 "the prototyping block, out of the library's queue.\n"
                 "\n"
                 "Always serialised, empty or not, so a reader never has to tell\n"
                 "an absent list from a clean one: no problems is said, not\n"
                 "assumed.")
          .defaulted()
          .field("warnings", &PidExport::warnings,
                 "Things a curator should settle before merging, which are not\n"
                 "reasons to withhold the capture. Unlike `problems`, these do not\n"
                 "stop a UI offering it; they travel with the capture so the\n"
                 "curator sees them.")
          .defaulted();
  return record;
}

}  // namespace veltrix::knowledge::export_
