#pragma once
// Update: an offer to bring the installed library to a published one, as the
// check plans it; Applied: what installing an offer did.
//
// JSON of Update, keys in order: installed (version or null), available (the
// manifest), manifest and signature (the texts as fetched), fetch, remove,
// fetch_profiles, remove_profiles (always written; the last two may be
// absent when read). The application hands the same text back to install it;
// the update checks it again before it writes anything.

#include <optional>
#include <string>
#include <vector>

#include "veltrix/knowledge/library/manifest.hpp"
#include "veltrix/knowledge/library/version.hpp"

namespace veltrix::knowledge::library {

struct Update {
  std::optional<Version> installed;
  Manifest available;
  std::string manifest;   // "manifest.json" as fetched
  std::string signature;  // "manifest.json.sig" as fetched
  std::vector<std::string> fetch;            // table files to download, ascending
  std::vector<std::string> remove;           // table files to delete, ascending
  std::vector<std::string> fetch_profiles;   // model paths to download, ascending
  std::vector<std::string> remove_profiles;  // model paths to delete, ascending

  friend bool operator==(const Update&, const Update&) = default;
};

struct Applied {
  Version version;
  std::vector<std::string> written;  // in the offer's fetch order
  std::vector<std::string> removed;
  std::vector<std::string> written_profiles;
  std::vector<std::string> removed_profiles;

  friend bool operator==(const Applied&, const Applied&) = default;
};

const json::Codec& json_codec(const Update*);
const json::Codec& json_codec(const Applied*);

}  // namespace veltrix::knowledge::library
