// JSON forms of the fetch records.
#include "veltrix/knowledge/share/fetch.hpp"
#include "veltrix/json/record.hpp"
#include "veltrix/json/tagged.hpp"

namespace veltrix::knowledge::share {

// The pointer parameter has no name and is never read; its type alone selects the overload. The
// codec is built on the first call and lives until the program ends, so callers may hold on to the
// reference. The other codecs here work the same way.
const json::Codec& json_codec(const Target*) {
  static const auto record =
      json::Record<Target>("Target", "The unit a GDTF Share fetch is checked against.")
          .field("manufacturer_id", &Target::manufacturer_id, "The ESTA manufacturer code of its UID.")
          .field("model_id", &Target::model_id, "Its DEVICE_INFO model id.")
          .field("brands", &Target::brands, "The names its maker may go by, at most two.")
          .field("model", &Target::model, "Its model description.")
          .omit_when_none()
          .field("footprint", &Target::footprint, "Its placing footprint.");
  return record;
}

// Has no fields; which alternative it is says everything.
const json::Codec& json_codec(const Confirmed*) {
  static const auto record =
      json::Record<Confirmed>("Confirmation::Confirmed", "The file names the unit's ids.").struct_variant();
  return record;
}
// Holds the ids read from the file. The unit's own ids are in the Target and are not repeated
// here.
const json::Codec& json_codec(const Mismatch*) {
  static const auto record =
      json::Record<Mismatch>("Confirmation::Mismatch", "The file names other ids.")
          .field("manufacturer_id", &Mismatch::manufacturer_id, "The file's manufacturer id.")
          .field("model_id", &Mismatch::model_id, "The file's model id.")
          .struct_variant();
  return record;
}
// Arises only when a unit was given, since confirm tests for the target first.
const json::Codec& json_codec(const NoRdmBlock*) {
  static const auto record =
      json::Record<NoRdmBlock>("Confirmation::NoRdmBlock", "The file has no RDM block.").struct_variant();
  return record;
}
// Reported even if the manufacturer id agrees, because confirm stops at model id 0 before
// comparing.
const json::Codec& json_codec(const PlaceholderModel*) {
  static const auto record = json::Record<PlaceholderModel>("Confirmation::PlaceholderModel",
                                                            "The file gives model id 0.")
                                 .struct_variant();
  return record;
}
// Also the answer for a file without an RDM block when there is no unit to compare it with.
const json::Codec& json_codec(const NotChecked*) {
  static const auto record =
      json::Record<NotChecked>("Confirmation::NotChecked", "No unit was given.").struct_variant();
  return record;
}

const json::Codec& json_codec(const Confirmation*) {
  // The tags stand without their types, so they are paired with the variant's alternatives by
  // position: index 0 is "confirmed", index 4 "not_checked". Reordering the variant means
  // reordering this list and the message ids in finding_message.
  static const json::Tagged<Confirmation::variant> codec(
      "Confirmation", "How the fetched file relates to the unit.",
      {"confirmed", "mismatch", "no_rdm_block", "placeholder_model", "not_checked"});
  return codec;
}

// The record is named after the tag "no", not after the C++ type.
const json::Codec& json_codec(const NotHeld*) {
  static const auto record =
      json::Record<NotHeld>("Held::No", "The folder holds no revision of it.").struct_variant();
  return record;
}
// The name alone is given, without the folder, as gdtf::file_name returns it.
const json::Codec& json_codec(const ThisRevision*) {
  static const auto record =
      json::Record<ThisRevision>("Held::ThisRevision", "A file of the folder is this revision.")
          .field("file", &ThisRevision::file, "That file's name.")
          .struct_variant();
  return record;
}
// The revision is a plain string, not an optional, so a file without one is written as an empty
// text instead of being left out.
const json::Codec& json_codec(const OtherRevision*) {
  static const auto record =
      json::Record<OtherRevision>("Held::OtherRevision",
                                  "A file of the folder is another revision of the same fixture type.")
          .field("file", &OtherRevision::file, "That file's name.")
          .field("revision", &OtherRevision::revision, "Its revision text; empty when it gives none.")
          .struct_variant();
  return record;
}

const json::Codec& json_codec(const Held*) {
  // Paired by position as well: "no", "this_revision", "other_revision" for NotHeld, ThisRevision,
  // OtherRevision.
  static const json::Tagged<Held::variant> codec(
      "Held", "Whether the GDTF folder already holds a catalogue entry.",
      {"no", "this_revision", "other_revision"});
  return codec;
}

// Manufacturer, fixture and revision are copied from the catalogue entry, not from the file, so
// they may differ from what the profile says. An absent path is the sign that the file was not
// kept, while file is filled in either way. Profiles and findings are lists, but a successful
// fetch puts exactly one element in each.
const json::Codec& json_codec(const Fetched*) {
  static const auto record =
      json::Record<Fetched>("Fetched", "A revision fetched from the GDTF Share.")
          .field("rid", &Fetched::rid, "The revision id.")
          .field("manufacturer", &Fetched::manufacturer, "The catalogue entry's manufacturer.")
          .field("fixture", &Fetched::fixture, "The catalogue entry's fixture name.")
          .field("revision", &Fetched::revision, "The catalogue entry's revision text.")
          .field("file", &Fetched::file,
                 "The file's name in the GDTF folder, or the name it would have had.")
          .field("path", &Fetched::path, "The kept file's full path.")
          .omit_when_none()
          .field("bytes", &Fetched::bytes, "The size of the download in bytes.")
          .field("confirmation", &Fetched::confirmation, "How the file relates to the unit.")
          .field("profiles", &Fetched::profiles, "The profile read from the download.")
          .field("findings", &Fetched::findings, "What the fetch found, in one finding.");
  return record;
}

}  // namespace veltrix::knowledge::share
