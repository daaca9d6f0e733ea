#pragma once
// The GDTF Share catalogue as the bench keeps it: one entry per revision of a
// fixture file, and the questions asked of it (an entry by revision id, a
// word search, the number of distinct fixtures), with the matching form of a
// name and the date text of an entry.
//
//   for (const ShareEntry* e : catalogue.search("acme beam")) show(e->fixture);

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "veltrix/core/result.hpp"
#include "veltrix/knowledge/share/share_error.hpp"

namespace veltrix::json {
class Codec;
}

namespace veltrix::knowledge::share {

// One DMX mode of an entry.
struct ShareMode {
  std::string name;
  std::optional<std::uint16_t> dmxfootprint;

  friend bool operator==(const ShareMode&, const ShareMode&) = default;
};

// Who uploaded a revision.
struct Uploader {
  enum class Kind : std::uint8_t { Manufacturer, User, Other };
  Kind kind = Kind::Other;
  std::string text;  // Other only: the service's word, as it came

  // "Manuf", "Manuf." or "Manufacturer", "User" (white space around them
  // ignored, case kept); anything else is Other with the text as given.
  static Uploader from_text(std::string_view text);
  // "Manuf.", "User" or the other text.
  std::string written() const;
  // "share-uploader-manufacturer", "share-uploader-user" or "share-uploader-other".
  const char* message_id() const;

  friend bool operator==(const Uploader&, const Uploader&) = default;
};

// One revision of one fixture file in the service's catalogue.
struct ShareEntry {
  std::uint64_t rid = 0;
  std::string fixture;
  std::string manufacturer;
  std::string revision;
  std::optional<std::int64_t> creation_date;  // Unix seconds ("creationDate")
  std::optional<std::int64_t> last_modified;  // Unix seconds ("lastModified")
  Uploader uploader;
  std::optional<float> rating;
  std::string version;
  std::string creator;
  std::string uuid;
  std::optional<std::uint64_t> filesize;
  std::vector<ShareMode> modes;

  // The name a download of this revision is given in the GDTF folder:
  // "manufacturer@fixture@revision.gdtf", each part trimmed, with the
  // characters no file system takes as "_", invisible format characters
  // left out, at most 80 bytes, dots and spaces at its ends removed, "_"
  // before a Windows device name, and left out with its "@" when empty;
  // "rid-{rid}.gdtf" when nothing is left.
  std::string file_name() const;

  friend bool operator==(const ShareEntry&, const ShareEntry&) = default;
};

struct Catalogue {
  std::string timestamp;  // as the service sent it; "" when none
  std::uint64_t fetched_unix_ms = 0;
  std::vector<ShareEntry> entries;  // in the service's order

  // $VELTRIX_SHARE_CACHE when set and not empty, else
  // "gdtf-share/catalogue.json" in the data folder; none without one.
  static std::optional<std::filesystem::path> default_path();
  // The cache file at `path`; none when it is missing, unreadable, not UTF-8
  // or not a catalogue document.
  static std::optional<Catalogue> read(const std::filesystem::path& path);
  // Creates the parent folder and replaces the file atomically with the
  // compact document.
  Status<ShareError> write(const std::filesystem::path& path) const;

  // The first entry of revision `rid`.
  const ShareEntry* entry(std::uint64_t rid) const;
  // The entries whose normalised "manufacturer fixture" holds every word of
  // `query`, in list order; none for a query without a letter or digit.
  std::vector<const ShareEntry*> search(std::string_view query) const;
  // Distinct (manufacturer, fixture) pairs, both normalised.
  std::size_t fixture_count() const;

  friend bool operator==(const Catalogue&, const Catalogue&) = default;
};

// Letters and digits lower-cased (full mapping), every run of other
// characters one space, none leading or trailing: "  Acme s.r.o." gives
// "acme s r o".
std::string normalise(std::string_view text);

// The UTC date of a Unix time in seconds, "YYYY-MM-DD"; "—" for none, 0,
// a negative time or one too large to count in milliseconds.
std::string date_of(std::optional<std::int64_t> unix_seconds);

// JSON: the service's own key names. Entry fields are read leniently: texts
// from any scalar, numbers from numbers or digit texts (a value that does
// not read is absent, `rid` 0); a boolean, array or object refuses the entry
// ("data did not match any variant of untagged enum Scalar"). Dates and
// `rating` are written null when absent, `filesize` and `dmxfootprint` left
// out.
const json::Codec& json_codec(const ShareMode*);
const json::Codec& json_codec(const Uploader*);
const json::Codec& json_codec(const ShareEntry*);
const json::Codec& json_codec(const Catalogue*);

}  // namespace veltrix::knowledge::share
