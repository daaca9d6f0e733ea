// Manufacturer parameter table files: their JSON form, reading one, listing a
// folder's, and the error of both.

#include <algorithm>
#include <cerrno>
#include <system_error>

#include "veltrix/core/utf8.hpp"
#include "veltrix/state/files/plain_file.hpp"
#include "veltrix/findings/manufacturer_pids/hex_u16.hpp"
#include "veltrix/findings/manufacturer_pids/manufacturer_pids.hpp"
#include "veltrix/json/json.hpp"
#include "veltrix/json/record.hpp"
#include "veltrix/rdm/pid/catalogue.hpp"

namespace veltrix::findings::manufacturer_pids {

namespace {

// The byte length of the first `characters` characters of UTF-8 `text`.
std::size_t prefix_bytes(const std::string& text, std::size_t characters) {
  // Continuation bytes (10xxxxxx) are skipped and only lead bytes counted, so the result falls on
  // a character boundary. For "aéb" and 2 characters, 'a' and the two bytes of 'é' are passed and
  // 3 is returned. A text with no more characters than asked gives its full size. The text must be
  // valid UTF-8.
  std::size_t seen = 0;
  for (std::size_t at = 0; at < text.size(); ++at) {
    if ((static_cast<unsigned char>(text[at]) & 0xC0) == 0x80) continue;
    if (seen == characters) return at;
    ++seen;
  }
  return text.size();
}

// Shortens the entries in place and returns how many entries and names were cut. The PIDs must
// already be checked against the manufacturer range, since that is what bounds the distinct ones.
TableCut cut_to_what_a_fixture_gives(std::vector<PidEntry>& pids) {
  TableCut cut;
  if (pids.size() > TableCut::kMostPids) {
    // Only a PID named again can take a table past the range's size: its
    // earlier entries go, as the later one wins when the table is loaded.
    std::vector<bool> later(0x10000, false);
    std::vector<PidEntry> kept;
    kept.reserve(TableCut::kMostPids);
    // Walking from the back meets the last entry of each PID first, and the reverse below restores
    // file order. Entries A, B, A' are kept as A', B, then turned to B, A', with one counted as
    // cut.
    for (auto entry = pids.rbegin(); entry != pids.rend(); ++entry) {
      if (later[entry->pid]) continue;
      later[entry->pid] = true;
      kept.push_back(std::move(*entry));
    }
    std::reverse(kept.begin(), kept.end());
    // Counted before the assignment below replaces `pids`; moving entries out did not change its
    // size.
    cut.entries = pids.size() - kept.size();
    pids = std::move(kept);
  }
  for (PidEntry& entry : pids) {
    const std::size_t keep = prefix_bytes(entry.name, TableCut::kNameLength);
    if (keep < entry.name.size()) {
      entry.name.resize(keep);
      ++cut.names;
    }
  }
  return cut;
}

}  // namespace

std::string LoadError::message() const {
  std::string out = path_.string() + ": ";
  // Each kind reads only its own member, so `io_` and `parse_` are dereferenced only under the
  // kind they belong to.
  switch (kind_) {
    case Kind::Io:
      return out + io_->message();
    case Kind::Parse:
      return out + parse_->message();
    case Kind::NotManufacturerSpecific:
      return out + "PID " + hex_id_text(pid_, 16) +
             " is not in the manufacturer-specific range (0x8000\u20130xFFDF)";
  }
  return out;
}

// Chosen by the pointer's type; the pointer itself is not read. The PID goes through the hex
// codec, so 0x8001 is written as the text "0x8001" and may be read from text or a plain number.
const json::Codec& json_codec(const PidEntry*) {
  static const auto record =
      json::Record<PidEntry>("PidEntry")
          .field("pid", &PidEntry::pid, hex_u16())
          .field("name", &PidEntry::name)
          .field("data_type", &PidEntry::data_type)
          .omit_when_none()
          .field("settable", &PidEntry::settable)
          .omit_when_none()
          .field("labels", &PidEntry::labels,
                 "Names for the values of an enumerated PID. Only ever what a fixture\n"
                 "said through ENUM_LABEL (\u00a710.4.3) \u2014 a captured file carries them\n"
                 "so a unit that names its values once names them for every later\n"
                 "bench that meets the same brand. Not a place for hand-written\n"
                 "interpretation; that is what the knowledge packs are for.")
          .defaulted()
          .omit_when_empty()
          .field("metadata_version", &PidEntry::metadata_version,
                 "The fixture's E1.37-5 \u00a75 metadata description, verbatim, with its\n"
                 "version. Carried for the record and for the curator who merges a\n"
                 "capture \u2014 the snapshot only ever reads it from the fixture itself.")
          .omit_when_none()
          .field("metadata_json", &PidEntry::metadata_json)
          .omit_when_none();
  return record;
}

// `manufacturer_id` and `wanted` use the hex codecs directly, while the entries of `pids` reach
// theirs through PidEntry's own record.
const json::Codec& json_codec(const ManufacturerPidFile*) {
  static const auto record =
      json::Record<ManufacturerPidFile>("ManufacturerPidFile", "One brand's file.")
          .field("manufacturer_id", &ManufacturerPidFile::manufacturer_id, hex_u16(),
                 "ESTA manufacturer ID \u2014 the top 16 bits of the brand's UIDs.")
          .field("manufacturer", &ManufacturerPidFile::manufacturer)
          .field("source", &ManufacturerPidFile::source,
                 "Where these entries came from. Required by the sourcing rule, and\n"
                 "the first thing to check when an entry looks wrong on a bench.")
          .omit_when_none()
          .field("pids", &ManufacturerPidFile::pids)
          .field("wanted", &ManufacturerPidFile::wanted, hex_u16_list(),
                 "PIDs this brand's fixtures list but will not describe, and that no\n"
                 "table names \u2014 the library's own to-do list, per brand.\n"
                 "\n"
                 "A bench ignores these: they name nothing, so nothing changes in a\n"
                 "report. They are here for the curator with a manual open, and they\n"
                 "ride on the table file because a capture is one file and a pull\n"
                 "request proposing it is one click. A fixture that describes nothing\n"
                 "but lists ten private PIDs is the most useful thing a tech can send\n"
                 "and used to be the one capture that produced no file at all.")
          .defaulted()
          .omit_when_empty();
  return record;
}

// The steps build on each other: the bytes are read under a size cap, checked as UTF-8, parsed as
// JSON, range-checked, then cut. The first failure ends the read with an error carrying the path.
Result<ManufacturerPidFile, LoadError> ManufacturerPidFile::read(
    const std::filesystem::path& path) {
  auto text = state::files::read_outside(path, state::files::kPidTableCap);
  if (!text) return LoadError::io(path, std::move(text).error());
  if (!core::utf8::is_valid(*text)) {
    // Bad encoding is reported as an I/O error, not a parse error, because the JSON reader has not
    // run yet.
    return LoadError::io(path, IoError::with_message(EILSEQ, "stream did not contain valid UTF-8"));
  }
  auto file = json::read<ManufacturerPidFile>(*text);
  if (!file) return LoadError::parse(path, std::move(file).error());
  // This comes before the cut, so one PID outside the range refuses the file even if a later step
  // would have shortened the list.
  for (const PidEntry& e : file->pids) {
    if (!rdm::pid::is_manufacturer_specific(e.pid)) {
      return LoadError::not_manufacturer_specific(path, e.pid);
    }
  }
  // What was cut is kept with the file, so a caller can tell that the table is not whole.
  file->cut = cut_to_what_a_fixture_gives(file->pids);
  return std::move(*file);
}

Result<std::vector<std::filesystem::path>, LoadError> table_files(
    const std::filesystem::path& folder) {
  std::error_code ec;
  std::filesystem::directory_iterator it(folder, ec);
  // A folder that cannot be opened is an error, not an empty list.
  if (ec) return LoadError::io(folder, IoError::from_errno(ec.value()));
  std::vector<std::filesystem::path> out;
  for (; it != std::filesystem::directory_iterator(); it.increment(ec)) {
    if (ec) break;
    const std::filesystem::path& path = it->path();
    const std::string name = path.filename().string();
    // The comparison is exact, so "X.JSON" is passed over, as are the two named JSON files.
    if (path.extension() != ".json" || name == "manifest.json" || name == "timestamp.json") {
      continue;
    }
    out.push_back(path);
  }
  // Directory order is unspecified. Sorting fixes the load order, which decides whose entry wins
  // when two files name the same brand and PID.
  std::sort(out.begin(), out.end());
  return out;
}

}  // namespace veltrix::findings::manufacturer_pids
