/*
 * Holds the lookups over a downloaded list of shared fixture files, and the text rules they rest
 * on. Search and counting both reduce names with the same normalisation, so case, punctuation and
 * spacing don't separate two spellings of one fixture. Lookups scan the entries in order and
 * return pointers into them, so a result lasts only while the catalogue and its entry list stay
 * unchanged.
 */
#include "veltrix/knowledge/share/catalogue.hpp"

#include <unicode/locid.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include <cstdlib>
#include <set>
#include <utility>

#include "veltrix/core/utf8.hpp"
#include "veltrix/state/files/data_dir.hpp"
#include "veltrix/knowledge/export/pid_export.hpp"
#include "veltrix/rdm/pid/text/layout_controls.hpp"

namespace veltrix::knowledge::share {
namespace {

icu::UnicodeString unicode(std::string_view text) {
  return icu::UnicodeString::fromUTF8(
      icu::StringPiece(text.data(), static_cast<std::int32_t>(text.size())));
}

}  // namespace

// The known words are matched exactly, including case, after trimming. Other text is kept with its
// outer spaces, less its layout controls.
Uploader Uploader::from_text(std::string_view text) {
  const std::string_view word = core::utf8::trim_white_space(text);
  if (word == "Manuf" || word == "Manuf." || word == "Manufacturer") return {Kind::Manufacturer, {}};
  if (word == "User") return {Kind::User, {}};
  return {Kind::Other, std::string(rdm::pid::text::without_layout_controls(text).view())};
}

// The accepted manufacturer spellings all come back as "Manuf.", so "Manufacturer" is not written
// as it was read.
std::string Uploader::written() const {
  switch (kind) {
    case Kind::Manufacturer:
      return "Manuf.";
    case Kind::User:
      return "User";
    case Kind::Other:
      break;
  }
  return text;
}

const char* Uploader::message_id() const {
  switch (kind) {
    case Kind::Manufacturer:
      return "share-uploader-manufacturer";
    case Kind::User:
      return "share-uploader-user";
    case Kind::Other:
      break;
  }
  return "share-uploader-other";
}

// Letters and digits are lower-cased, and each run of anything else becomes one space, with none
// at either end: " Spot-300  (XB)" becomes "spot 300 xb".
std::string normalise(std::string_view text) {
  const icu::UnicodeString u = unicode(text);
  icu::UnicodeString out;
  for (std::int32_t i = 0; i < u.length();) {
    const UChar32 c = u.char32At(i);
    // Advances by one or two UTF-16 units, so a surrogate pair is read as one character.
    i += U16_LENGTH(c);
    if (u_isalnum(c)) {
      icu::UnicodeString one(c);
      // The root locale keeps the result the same on each machine; Turkish rules, for one, would
      // lower "I" differently.
      out.append(one.toLower(icu::Locale::getRoot()));
    } else if (!out.isEmpty() && out.charAt(out.length() - 1) != u' ') {
      out.append(u' ');
    }
  }
  while (!out.isEmpty() && out.charAt(out.length() - 1) == u' ') out.truncate(out.length() - 1);
  std::string utf8;
  out.toUTF8String(utf8);
  return utf8;
}

std::string date_of(std::optional<std::int64_t> unix_seconds) {
  constexpr std::int64_t kMax = 18'446'744'073'709'551;  // the last second that fits in ms
  // The limit guards the multiplication below: 18446744073709551 * 1000 still fits in 64 unsigned
  // bits, and one second more would wrap. Missing, zero and negative times show the same dash.
  if (!unix_seconds || *unix_seconds <= 0 || *unix_seconds > kMax) return "\u2014";
  return export_::date(static_cast<std::uint64_t>(*unix_seconds) * 1000);
}

std::optional<std::filesystem::path> Catalogue::default_path() {
  // The variable names the cache file itself, not its folder; set but empty, it counts as unset.
  if (const char* set = std::getenv("VELTRIX_SHARE_CACHE"); set && *set) {
    return std::filesystem::path(set);
  }
  const auto data = state::files::data_dir();
  if (!data) return std::nullopt;
  return *data / "gdtf-share" / "catalogue.json";
}

const ShareEntry* Catalogue::entry(std::uint64_t rid) const {
  for (const ShareEntry& e : entries) {
    if (e.rid == rid) return &e;
  }
  return nullptr;
}

std::vector<const ShareEntry*> Catalogue::search(std::string_view query) const {
  // The query's words at Unicode white space, each normalised.
  std::vector<std::string> words;
  const icu::UnicodeString q = unicode(query);
  icu::UnicodeString piece;
  auto take = [&] {
    if (piece.isEmpty()) return;
    std::string utf8;
    piece.toUTF8String(utf8);
    piece.remove();
    if (std::string w = normalise(utf8); !w.empty()) words.push_back(std::move(w));
  };
  for (std::int32_t i = 0; i < q.length();) {
    const UChar32 c = q.char32At(i);
    i += U16_LENGTH(c);
    if (u_isUWhiteSpace(c)) {
      take();
    } else {
      piece.append(c);
    }
  }
  take();
  std::vector<const ShareEntry*> out;
  // Without this, a blank or all-punctuation query would match each entry, because no word could
  // fail.
  if (words.empty()) return out;
  for (const ShareEntry& e : entries) {
    const std::string text = normalise(e.manufacturer) + " " + normalise(e.fixture);
    bool all = true;
    // Words match as substrings in any order, so "spot acme" finds "acme spot 300". A query piece
    // such as "spot-300" is one word, "spot 300", and must appear unbroken.
    for (const std::string& w : words) all = all && text.find(w) != std::string::npos;
    if (all) out.push_back(&e);
  }
  return out;
}

std::size_t Catalogue::fixture_count() const {
  // Revisions of one fixture collapse into one pair. Keeping the two names apart stops "ab" + "c
  // d" from equalling "ab c" + "d".
  std::set<std::pair<std::string, std::string>> fixtures;
  for (const ShareEntry& e : entries) fixtures.emplace(normalise(e.manufacturer), normalise(e.fixture));
  return fixtures.size();
}

}  // namespace veltrix::knowledge::share
