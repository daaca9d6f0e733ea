/*
 * Defines the JSON forms of the signed manifest and its timestamp, and parses manifests. No
 * signature is checked here: verified_manifest_in does that on the raw text before it calls
 * parse().
 */
#include "veltrix/knowledge/library/manifest.hpp"

#include "veltrix/knowledge/library/names.hpp"
#include "veltrix/json/json.hpp"
#include "veltrix/json/record.hpp"

namespace veltrix::knowledge::library {

const json::Codec& json_codec(const Manifest*) {
  static const auto record =
      json::Record<Manifest>("Manifest", "A signed list of a parameter library's files.")
          .field("version", &Manifest::version, "The library's version, YYYYMMDD.N.")
          .field("files", &Manifest::files, "Each table file's name and the SHA-256 of its bytes.")
          .field("models", &Manifest::models,
                 "Each model file's path below models/ and the SHA-256 of its bytes.")
          .defaulted()
          .omit_when_empty();
  return record;
}

const json::Codec& json_codec(const Timestamp*) {
  static const auto record =
      json::Record<Timestamp>("Timestamp", "A weekly signed statement that a manifest is current.")
          .field("version", &Timestamp::version, "The library's version.")
          .field("manifest", &Timestamp::manifest, "The SHA-256 of the manifest's exact bytes.")
          .field("signed", &Timestamp::signed_on, "The day it was signed.")
          .field("expires", &Timestamp::expires, "The last day on which it is valid.");
  return record;
}

// Checks the names after reading the JSON, so a Manifest from here holds only plain table names
// and valid model paths, which update() goes on to join to a folder. The first bad entry rejects
// the whole manifest. name only labels a JSON error.
Result<Manifest, LibraryError> Manifest::parse(std::string_view text, const std::string& name) {
  auto read = json::read<Manifest>(text);
  if (!read) return LibraryError::json(name, std::move(read).error());
  for (const auto& [file, hash] : read->files)
    if (!is_plain_name(file)) return LibraryError::not_plain_name(file);
  for (const auto& [path, hash] : read->models)
    if (!is_profile_path(path)) return LibraryError::bad_model_path(path);
  return std::move(read).value();
}

}  // namespace veltrix::knowledge::library
