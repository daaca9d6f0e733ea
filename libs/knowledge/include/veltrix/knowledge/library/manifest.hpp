#pragma once
// The signed documents of a published parameter library.
//
// "manifest.json" (Manifest) names the library's version and binds every
// table file (by plain name) and model file (by path below "models") to the
// SHA-256 of its bytes. "timestamp.json" (Timestamp), re-signed weekly, names
// the manifest by the SHA-256 of its exact bytes and says until which day
// that manifest counts as current.
//
//   auto m = Manifest::parse(text, "https://host/tables/manifest.json");
//
// JSON: Manifest {version, files, models} with `models` optional and left out
// when empty; Timestamp {version, manifest, signed, expires}. Unknown keys
// are skipped; each also reads from an array of its values in that order.

#include <filesystem>
#include <map>
#include <string>
#include <string_view>

#include "veltrix/core/result.hpp"
#include "veltrix/knowledge/library/day.hpp"
#include "veltrix/knowledge/library/library_error.hpp"
#include "veltrix/knowledge/library/version.hpp"

namespace veltrix::knowledge::library {

using NameMap = std::map<std::string, std::string>;  // name -> SHA-256 text

struct Manifest {
  Version version;
  NameMap files;   // table file name -> SHA-256
  NameMap models;  // model path below "models" -> SHA-256

  // Reads a manifest; `name` (its path or address) heads a Json error. Every
  // `files` key must then be a plain name (NotPlainName) and every `models`
  // key a model path (BadModelPath), `files` first, in key order.
  static Result<Manifest, LibraryError> parse(std::string_view text, const std::string& name);

  // The table files of `folder` (as findings::manufacturer_pids::table_files lists
  // them) by name with their SHA-256. Load when the folder cannot be listed,
  // Io when a file cannot be read.
  static Result<NameMap, LibraryError> scan(const std::filesystem::path& folder);
  // The model files below `models` by relative path with their SHA-256;
  // empty when the folder does not exist.
  static Result<NameMap, LibraryError> scan_profiles(const std::filesystem::path& models);

  friend bool operator==(const Manifest&, const Manifest&) = default;
};

struct Timestamp {
  Version version;
  std::string manifest;  // SHA-256 of the manifest's exact bytes
  Day signed_on;         // key "signed"
  Day expires;           // the last day it is valid

  friend bool operator==(const Timestamp&, const Timestamp&) = default;
};

const json::Codec& json_codec(const Manifest*);
const json::Codec& json_codec(const Timestamp*);

}  // namespace veltrix::knowledge::library
