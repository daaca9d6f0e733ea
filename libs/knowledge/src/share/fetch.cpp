/*
 * Fetches one revision from the GDTF Share and decides whether it belongs in the local GDTF
 * folder. A snapshot of a unit is turned into a Target, and held_in_folder compares a catalogue
 * entry with the profiles already loaded, without a download. Share::fetch then runs in a fixed
 * order: download, read and parse in memory, compare ids, place, report. The Confirmation from the
 * comparison steers both the keeping and the finding, so a file that is not kept still comes back
 * as a successful result with its profile. Nothing is written to the folder until the bytes have
 * parsed.
 */
#include "veltrix/knowledge/share/fetch.hpp"

#include <cerrno>
#include <system_error>

#include "veltrix/core/utf8.hpp"
#include "veltrix/state/atomic/atomic.hpp"
#include "veltrix/state/atomic/file.hpp"
#include "veltrix/knowledge/gdtf/archive.hpp"
#include "veltrix/knowledge/gdtf/description.hpp"
#include "veltrix/findings/manufacturer_pids/hex_u16.hpp"
#include "veltrix/knowledge/share/client.hpp"
#include "veltrix/findings/snapshot/diagnostic_snapshot.hpp"
#include "veltrix/text/message.hpp"

namespace veltrix::knowledge::share {
namespace {

namespace fs = std::filesystem;
using findings::manufacturer_pids::hex_id_text;

// True for an empty text as well as for one of white space alone.
bool blank(std::string_view s) { return core::utf8::trim_white_space(s).empty(); }

// Changes A to Z only and ignores the locale. Bytes of multi-byte UTF-8 characters lie outside
// that range and pass through untouched.
std::string ascii_lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

// The order of the tests matters. Without a target nothing else is looked at, and model id 0 is
// sorted out before the comparison, so a file with model id 0 is never Confirmed, even for a unit
// that reports 0 itself.
Confirmation confirm(const gdtf::GdtfProfile& profile, const std::optional<Target>& target) {
  if (!target) return NotChecked{};
  if (!profile.rdm) return NoRdmBlock{};
  if (profile.rdm->model_id == 0) return PlaceholderModel{};
  if (profile.rdm->manufacturer_id == target->manufacturer_id &&
      profile.rdm->model_id == target->model_id)
    return Confirmed{};
  // Carries the file's ids, not the unit's, for the finding to show.
  return Mismatch{profile.rdm->manufacturer_id, profile.rdm->model_id};
}

// Puts the finished part file in `folder` under `proposed` or the next free
// numbered name; an identical file already there counts as placed.
Result<std::string, IoError> place(const fs::path& part, const fs::path& folder,
                                   const std::string& proposed, std::string_view bytes) {
  // The ending is matched in any case, so "Spot.GDTF" has the stem "Spot" and its second name is
  // "Spot (2).gdtf".
  const bool suffixed =
      proposed.size() >= 5 && ascii_lower(proposed.substr(proposed.size() - 5)) == ".gdtf";
  const std::string stem = suffixed ? proposed.substr(0, proposed.size() - 5) : proposed;
  // The first try is the proposed name itself; numbering starts at 2 and ends at 999.
  for (int n = 1; n <= 999; ++n) {
    const std::string candidate =
        n == 1 ? proposed : stem + " (" + std::to_string(n) + ").gdtf";
    const fs::path target = folder / candidate;
    auto placed = state::atomic::place_new(part, target);
    if (placed) return candidate;
    // Only a taken name is worth another try; any other error would meet the next number too, so
    // it ends the search.
    if (!placed.error().already_exists()) return std::move(placed).error();
    // Fetching the same revision twice therefore returns the name it already has instead of piling
    // up numbered copies.
    if (state::atomic::holds_exactly(target, bytes)) return candidate;
  }
  return IoError::with_message(EEXIST, proposed + ": 999 files of that name already");
}

text::Message finding_message(const Confirmation& c, const Fetched& f, const ShareEntry& entry,
                              const std::optional<Target>& target, bool kept,
                              const text::Locale& locale) {
  // Indexed by the variant's index, so the order here must follow the order of Confirmation's
  // alternatives; the tag list in its JSON codec has the same order.
  static constexpr const char* kIds[] = {"share-fetch-confirmed", "share-fetch-mismatch",
                                         "share-fetch-no-rdm", "share-fetch-placeholder-model",
                                         "share-fetch-unchecked"};
  // Both stay empty when no target was given, and are still passed as arguments.
  std::string brand, model;
  if (target) {
    // Falls back to the hexadecimal id when the unit offers no maker's name; the model below does
    // likewise.
    brand = target->brands.empty() ? hex_id_text(target->manufacturer_id, 16) : target->brands.front();
    model = target->model ? *target->model : "model " + hex_id_text(target->model_id, 16);
  }
  auto m = text::Message(kIds[c.index()])
               .arg("file", f.file)
               .arg("fixture", entry.fixture)
               .arg("manufacturer", entry.manufacturer)
               .arg("revision", entry.revision)
               .arg("brand", brand)
               .arg("model", model)
               .arg("kept", kept);
  // The uploader is a message of its own, rendered in the same locale before it is put into this
  // one.
  if (std::holds_alternative<Confirmed>(c))
    m = std::move(m).arg("uploader", text::Message(entry.uploader.message_id()).render(locale));
  if (const auto* mm = std::get_if<Mismatch>(&c)) {
    m = std::move(m)
            .arg("file_manufacturer_id", hex_id_text(mm->manufacturer_id, 16))
            .arg("file_model_id", hex_id_text(mm->model_id, 16));
  }
  return m;
}

}  // namespace

// Gathers at most two brand names: the unit's own label first, then the name its UID's
// manufacturer code stands for. The first of them is the one a finding shows.
Target Target::from_snapshot(const findings::snapshot::DiagnosticSnapshot& s) {
  Target t;
  const auto& id = s.identity;
  if (id.manufacturer_label && !blank(id.manufacturer_label->shown))
    t.brands.push_back(id.manufacturer_label->shown);
  if (auto esta = s.uid.manufacturer_name()) {
    // The second name is added only if it differs from the label. The comparison is exact, so
    // names that differ in case alone are both kept.
    if (t.brands.empty() || t.brands.front() != *esta) t.brands.emplace_back(*esta);
  }
  if (id.model_description && !blank(id.model_description->shown)) t.model = id.model_description->shown;
  t.manufacturer_id = s.uid.manufacturer_id;
  t.model_id = id.info.model_id;
  t.footprint = s.config.placing_footprint();
  return t;
}

// Matches on the fixture type id first and on the revision second, both trimmed and without regard
// to ASCII case. A file of the same revision wins wherever it stands in the library; failing that,
// the first file of the same fixture type is reported.
Held held_in_folder(const ShareEntry& entry, const gdtf::GdtfLibrary& library) {
  const std::string uuid = ascii_lower(core::utf8::trim_white_space(entry.uuid));
  // An entry without an id would otherwise match each profile whose id is blank.
  if (uuid.empty()) return NotHeld{};
  const std::string revision = ascii_lower(core::utf8::trim_white_space(entry.revision));
  const gdtf::GdtfProfile* other = nullptr;
  for (const gdtf::GdtfProfile& p : library.profiles) {
    if (!p.fixture_type_id ||
        ascii_lower(core::utf8::trim_white_space(*p.fixture_type_id)) != uuid)
      continue;
    // An entry with no revision text can't be ThisRevision; a file of its fixture type then counts
    // as OtherRevision.
    if (!revision.empty() && p.revision) {
      const std::string theirs = ascii_lower(core::utf8::trim_white_space(*p.revision));
      const std::string raw = ascii_lower(*p.revision);
      // The file's text may go on after a comma and a space: entry "Rev 2" matches "rev 2, final"
      // but not "rev 20".
      if (theirs == revision || raw.starts_with(revision + ", "))
        return ThisRevision{gdtf::file_name(p.file)};
    }
    if (!other) other = &p;
  }
  if (other) return OtherRevision{gdtf::file_name(other->file), other->revision.value_or("")};
  return NotHeld{};
}

Result<Fetched, ShareError> Share::fetch(const ShareEntry& entry, const std::optional<Target>& target,
                                         bool keep_unconfirmed, const text::Locale& locale) {
  // 1. The download.
  auto body = download(entry.rid);
  if (!body) return std::move(body).error();
  const std::string& bytes = *body;

  // 2-3. Read in memory as the folder's files are, before anything is written.
  const std::string proposed = entry.file_name();
  const fs::path planned = gdtf_dir / proposed;
  gdtf::ReadMeter meter;
  auto text = gdtf::open_description(
      std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()), meter);
  // An unreadable download ends here, with the folder untouched.
  if (!text) return ShareError::not_gdtf(entry.rid, text.error().message());
  auto profile = gdtf::parse_description(*text, planned.string());
  if (!profile) return ShareError::not_gdtf(entry.rid, profile.error().message());

  // 4-5. What it describes, and whether it stays.
  Fetched f;
  f.confirmation = confirm(*profile, target);
  // A file stays if its ids match, if there was no unit to match, or if the caller asked to keep
  // it regardless.
  const bool kept = std::holds_alternative<Confirmed>(f.confirmation) ||
                    std::holds_alternative<NotChecked>(f.confirmation) || keep_unconfirmed;
  // Stands when the file is not kept; placing may replace it with a numbered name. The path is set
  // only for a kept file.
  f.file = proposed;

  // 6. Placing, never over anything.
  if (kept) {
    std::error_code ec;
    // A folder that already exists is no error.
    fs::create_directories(gdtf_dir, ec);
    if (ec) return ShareError::io(gdtf_dir, IoError::from_errno(ec.value()));
    auto part = state::atomic::create_part(planned, /*private_file=*/false);
    if (!part) return ShareError::io(planned, std::move(part).error());
    // Starts as an error because a Result must hold something; both branches below overwrite it.
    Result<std::string, IoError> placed = IoError::other("not written");
    auto written = part->file.write_all(bytes);
    // Closed before placing, so that an error that shows only on closing counts as a failed write
    // and the file never gets its final name.
    if (written) written = part->file.close();
    if (written) {
      placed = place(part->path, gdtf_dir, proposed, bytes);
    } else {
      placed = std::move(written).error();
    }
    // Runs after success and failure alike so that no part file is left over. Its error code is
    // ignored, as a failed clean-up doesn't change the outcome.
    fs::remove(part->path, ec);
    if (!placed) return ShareError::io(planned, std::move(placed).error());
    f.file = std::move(*placed);
    f.path = (gdtf_dir / f.file).string();
  }

  // 8. The answer.
  f.rid = entry.rid;
  f.manufacturer = entry.manufacturer;
  f.fixture = entry.fixture;
  f.revision = entry.revision;
  f.bytes = bytes.size();
  // Leaves keep_unconfirmed out on purpose: a mismatching file that was kept on request still
  // yields a warning.
  const bool ok = std::holds_alternative<Confirmed>(f.confirmation) ||
                  std::holds_alternative<NotChecked>(f.confirmation);
  // Must come after placing, since the message names the file as it was finally stored.
  f.findings.emplace_back(ok ? findings::assess::Severity::Ok : findings::assess::Severity::Warning,
                          finding_message(f.confirmation, f, entry, target, kept, locale), locale);
  f.profiles.push_back(std::move(*profile));
  return f;
}

}  // namespace veltrix::knowledge::share
