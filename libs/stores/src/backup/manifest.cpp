/*
 * Describes to the JSON layer how the backup types are spelled, so that one table per type serves
 * reading, writing and the published schema. The json_codec overloads are told apart by their
 * pointer parameter, which is unnamed and never read. Each builds its codec once, in a function
 * static, and hands out a reference that stays good for later calls. Manifest pulls in Counts and
 * Skipped, and Skipped pulls in Reason, through the types of their fields.
 */
#include "veltrix/stores/backup/manifest.hpp"

#include "veltrix/stores/backup/names.hpp"
#include "veltrix/json/enumeration.hpp"
#include "veltrix/json/json.hpp"
#include "veltrix/json/record.hpp"
#include "veltrix/json/schema.hpp"

namespace veltrix::stores::backup {

// The second string of a row is the spelling stored in archives. Renaming one would make the
// reason in archives already written read as Unknown, without an error.
const json::Codec& json_codec(const Reason*) {
  // A newer bench may name a reason this one has never heard of: its backup
  // still reads, the entry counted as nothing this bench keeps.
  static const auto reason = json::Enumeration<Reason>(
      "Reason", "Why something is not in a backup, or not restored from one.",
      {
          {Reason::Link, "link",
           "A symbolic link — a `models/` linked to a git checkout, most\nlikely. What it points at is backed "
           "up where it lives; a restore\nnever writes through one."},
          {Reason::Unknown, "unknown", "Not something Veltrix keeps, or not where it keeps it."},
          {Reason::Credentials, "credentials", "The Share password and its key. Sign in again instead."},
          {Reason::Backup, "backup",
           "A backup, or the folder backups are written to: a backup is never\narchived into another."},
          {Reason::UnsafePath, "unsafe_path",
           "A name that would land outside the data folder (`..`, an absolute\npath, a drive letter). Only a "
           "damaged or hostile file has one."},
          {Reason::TooLarge, "too_large",
           "A file that would inflate past [`ENTRY_CAP`], or a one-document\ncapture past "
           "[`DOCUMENT_MAX_BYTES`]. Only a damaged or hostile file\nhas one."},
          {Reason::Duplicate, "duplicate",
           "A name more than one entry reads as — `é` in UTF-8 and in CP437,\nsay — or names a Mac's disk "
           "keeps as one file: `A.json` and\n`a.json`, or an `é` composed and decomposed. Which of them is "
           "the\nfile is not knowable, so none is restored. Only a damaged or\nhostile file has one."},
      })
      .reading_unknown_as(Reason::Unknown);
  return reason;
}

const json::Codec& json_codec(const Skipped*) {
  static const auto record =
      json::Record<Skipped>("Skipped", "One thing left out of a backup, or refused by a restore.")
          .field("path", &Skipped::path,
                 "Relative to the data folder, `/`-separated, as a person reads it:\na character that is "
                 "not text — a control, a bidi override, a\nzero-width character — written as `\\uXXXX`. A "
                 "name holding one is\nnever restored, so this is only ever shown, and is the same "
                 "rule\nread back from a backup's own list.")
          .clean([](std::string path) { return escaped(path); })
          .field("reason", &Skipped::reason, "");
  return record;
}

const json::Codec& json_codec(const Counts*) {
  static const auto record = json::Record<Counts>("Counts", "Files per part.")
                                 .field("captures", &Counts::captures, "")
                                 .field("manufacturer_pids", &Counts::manufacturer_pids, "")
                                 .field("gdtf", &Counts::gdtf, "");
  return record;
}

// Keep format as the first field: planning a restore takes the first element as the format when
// the manifest is an array. The skipped list is marked as defaulted, so a manifest without it can
// still be read, and settings is left out of the text when there are none. Settings read from an
// archive are not used as they stand; read_manifest passes them through clean_settings first.
const json::Codec& json_codec(const Manifest*) {
  static const auto record =
      json::Record<Manifest>("Manifest",
                             "What a backup is: the manifest at its root. Published as\n`schema/backup.json`.")
          .field("format", &Manifest::format, "[`FORMAT`] when it was written.")
          .field("app_version", &Manifest::app_version, "The Veltrix version that wrote it.")
          .field("created_unix_ms", &Manifest::created_unix_ms, "")
          .field("platform", &Manifest::platform,
                 "`macos`, `windows` or `linux`: where it was written. A restore on\nanother platform is "
                 "fine; this is for reading the file, not gating.")
          .field("counts", &Manifest::counts, "How many files of each part it holds.")
          .field("skipped", &Manifest::skipped,
                 "What was in the data folder and left out, and why. Caches are not\nlisted.")
          .defaulted()
          .field("settings", &Manifest::settings,
                 "The app's own settings, opaque to the core: each UI keeps its own\nand applies them on "
                 "restore. Absent from a CLI backup.")
          .omit_when_none();
  return record;
}

const json::Codec& json_codec(const Written*) {
  static const auto record = json::Record<Written>("Written", "A backup archive just written.")
                                 .field("path", &Written::path, "Where the archive was written.")
                                 .field("manifest", &Written::manifest, "The manifest stored in it.");
  return record;
}

// Generated from the codecs above, so a changed field name or description changes the schema text
// as well.
std::string manifest_schema_text() {
  return json::schema_text(json::schema_document<Manifest>(json::SchemaForm::Read));
}

}  // namespace veltrix::stores::backup
