#pragma once
// Fetching one revision from the GDTF Share into the GDTF folder, checked
// first: the download must read as a GDTF file, and when a unit is given its
// RDM block must name the unit's manufacturer and model ids. A file that does
// not describe the unit is discarded unless the technician keeps it anyway.
// Nothing in the folder is ever replaced: an identical file is reused, a
// different one of the same name sends the download to "stem (2).gdtf" and
// on, up to 999.
//
//   auto target = Target::from_snapshot(snapshot);
//   auto fetched = share.fetch(*catalogue.entry(rid), target, /*keep_unconfirmed=*/false, locale);
//
// `held_in_folder` tells whether the folder already holds a revision.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "veltrix/findings/assess/finding.hpp"
#include "veltrix/knowledge/gdtf/library.hpp"
#include "veltrix/knowledge/gdtf/profile.hpp"
#include "veltrix/knowledge/share/catalogue.hpp"

namespace veltrix::findings::snapshot {
struct DiagnosticSnapshot;
}

namespace veltrix::knowledge::share {

// The unit a fetch is checked against and a shortlist is made for.
struct Target {
  std::uint16_t manufacturer_id = 0;  // of the unit's UID
  std::uint16_t model_id = 0;         // DEVICE_INFO
  // The names its maker may go by, at most two: the manufacturer label when
  // not blank (as reported), then the ESTA table's name when it differs.
  std::vector<std::string> brands;
  std::optional<std::string> model;  // the model description, when not blank
  std::uint16_t footprint = 0;       // the placing footprint

  static Target from_snapshot(const findings::snapshot::DiagnosticSnapshot& snapshot);
  friend bool operator==(const Target&, const Target&) = default;
};

// How a fetched file relates to the unit.
struct Confirmed {
  friend bool operator==(const Confirmed&, const Confirmed&) = default;
};
struct Mismatch {  // the file's RDM ids
  std::uint16_t manufacturer_id = 0;
  std::uint16_t model_id = 0;
  friend bool operator==(const Mismatch&, const Mismatch&) = default;
};
struct NoRdmBlock {
  friend bool operator==(const NoRdmBlock&, const NoRdmBlock&) = default;
};
struct PlaceholderModel {
  friend bool operator==(const PlaceholderModel&, const PlaceholderModel&) = default;
};
struct NotChecked {
  friend bool operator==(const NotChecked&, const NotChecked&) = default;
};
// JSON: "confirmed", {"mismatch": {"manufacturer_id": n, "model_id": n}},
// "no_rdm_block", "placeholder_model", "not_checked".
struct Confirmation : std::variant<Confirmed, Mismatch, NoRdmBlock, PlaceholderModel, NotChecked> {
  using variant::variant;
};

// Whether the GDTF folder already holds a catalogue entry.
struct NotHeld {
  friend bool operator==(const NotHeld&, const NotHeld&) = default;
};
struct ThisRevision {
  std::string file;
  friend bool operator==(const ThisRevision&, const ThisRevision&) = default;
};
struct OtherRevision {
  std::string file;
  std::string revision;  // empty when the file gives none
  friend bool operator==(const OtherRevision&, const OtherRevision&) = default;
};
// JSON: "no", {"this_revision": {"file": ..}}, {"other_revision": {"file": .., "revision": ..}}.
struct Held : std::variant<NotHeld, ThisRevision, OtherRevision> {
  using variant::variant;
};

// The answer of a fetch.
struct Fetched {
  std::uint64_t rid = 0;
  std::string manufacturer;
  std::string fixture;
  std::string revision;
  std::string file;                 // the name placed under, or the one it would have had
  std::optional<std::string> path;  // the kept file; none when not kept
  std::uint64_t bytes = 0;
  Confirmation confirmation;
  std::vector<gdtf::GdtfProfile> profiles;  // the one profile read from the download
  std::vector<findings::assess::Finding> findings;    // exactly one
  friend bool operator==(const Fetched&, const Fetched&) = default;
};

// The first profile of the entry's fixture type (by uuid) and revision, else
// the first of its fixture type, else not held.
Held held_in_folder(const ShareEntry& entry, const gdtf::GdtfLibrary& library);

const json::Codec& json_codec(const Target*);
const json::Codec& json_codec(const Mismatch*);
const json::Codec& json_codec(const Confirmation*);
const json::Codec& json_codec(const ThisRevision*);
const json::Codec& json_codec(const OtherRevision*);
const json::Codec& json_codec(const Held*);
const json::Codec& json_codec(const Fetched*);

}  // namespace veltrix::knowledge::share
