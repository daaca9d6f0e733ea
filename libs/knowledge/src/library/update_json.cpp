/*
 * Builds the JSON codecs of two records: the offer of a library update and the account of what
 * installing it did. Each codec is a local static, made on the first call and returned by
 * reference from then on. The pointer parameter has no name and is never read; its type alone
 * picks the overload.
 */
#include "veltrix/knowledge/library/update.hpp"

#include "veltrix/json/record.hpp"

namespace veltrix::knowledge::library {

const json::Codec& json_codec(const Update*) {
  // `.defaulted()` marks the field named just before it, so `fetch_profiles` and `remove_profiles`
  // may be missing from the JSON that is read. The other fields carry no such mark.
  static const auto record =
      json::Record<Update>("Update", "An offer to install a newer or repaired parameter library.")
          .field("installed", &Update::installed, "The installed version; null when none.")
          .field("available", &Update::available, "The signed manifest offered.")
          .field("manifest", &Update::manifest, "The offered manifest.json exactly as fetched.")
          .field("signature", &Update::signature, "Its manifest.json.sig as fetched.")
          .field("fetch", &Update::fetch, "Table files to download.")
          .field("remove", &Update::remove, "Table files to delete.")
          .field("fetch_profiles", &Update::fetch_profiles, "Model files to download.")
          .defaulted()
          .field("remove_profiles", &Update::remove_profiles, "Model files to delete.")
          .defaulted();
  return record;
}

const json::Codec& json_codec(const Applied*) {
  // No field is marked as defaulted here, the two model file lists included.
  static const auto record =
      json::Record<Applied>("Applied", "What installing a library update did.")
          .field("version", &Applied::version, "The version now installed.")
          .field("written", &Applied::written, "Table files written.")
          .field("removed", &Applied::removed, "Table files deleted.")
          .field("written_profiles", &Applied::written_profiles, "Model files written.")
          .field("removed_profiles", &Applied::removed_profiles, "Model files deleted.");
  return record;
}

}  // namespace veltrix::knowledge::library
