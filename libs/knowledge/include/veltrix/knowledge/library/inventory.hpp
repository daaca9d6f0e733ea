#pragma once
// Inventory: what the parameter library gives this bench, for the library
// sheet with nothing connected: every table file and model file of the
// shipped and user folders, where each came from, what a later file
// overrides, what belongs only to the simulated bench, and every file or
// folder that could not be read.
//
//   auto inventory = Library::make(shipped, user).inventory(locale, simulated);

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "veltrix/knowledge/library/version.hpp"
#include "veltrix/findings/manufacturer_pids/manufacturer_pids.hpp"
#include "veltrix/text/sentence.hpp"

namespace veltrix::json {
class Codec;
}

namespace veltrix::knowledge::library {

// Which folder a file lies in.
enum class TableOrigin : std::uint8_t {
  Bundled,     // "bundled": the shipped folder
  Downloaded,  // "downloaded": the user folder
};

// One table file that read.
struct LoadedTable {
  std::string file{};  // its name
  std::string path{};  // its full path
  TableOrigin origin = TableOrigin::Downloaded;
  std::uint16_t manufacturer_id = 0;
  std::string manufacturer{};
  std::optional<std::string> source{};
  std::vector<findings::manufacturer_pids::PidEntry> pids{};
  std::vector<std::uint16_t> wanted{};
  // Its parameters that a table listed after it, of the same brand, has too.
  std::vector<std::uint16_t> overridden{};

  friend bool operator==(const LoadedTable&, const LoadedTable&) = default;
};

// One model file that read.
struct LoadedProfile {
  std::string file{};  // below "models", "/"-joined
  std::string path{};  // its full path
  TableOrigin origin = TableOrigin::Downloaded;
  std::uint16_t manufacturer_id = 0;
  std::uint16_t model_id = 0;
  std::string manufacturer{};
  std::optional<std::string> model{};
  std::optional<std::string> source{};
  std::vector<std::string> quirks{};  // each quirk's label, in file order
  bool overridden = false;            // a model file listed after it has the same IDs

  friend bool operator==(const LoadedProfile&, const LoadedProfile&) = default;
};

struct Inventory {
  std::optional<Version> installed{};
  std::optional<std::string> bundled_dir{};
  std::string user_dir{};
  std::vector<LoadedTable> tables{};
  std::vector<LoadedProfile> profiles{};
  // Simulated-bench files not listed: tables by name, model files as
  // "models/" and their path below it.
  std::vector<std::string> not_for_this_bench{};
  std::vector<text::Sentence> problems{};  // in the order met

  friend bool operator==(const Inventory&, const Inventory&) = default;
};

// JSON forms, keys in field order; ids as "0x" and four upper-case hex
// digits. Left out when absent or empty: `installed`, `bundled_dir`,
// `not_for_this_bench`, a table's `source`, `wanted` and `overridden`, a
// model file's `model`, `source` and `quirks`; a model file's `overridden`
// only when true.
const json::Codec& json_codec(const TableOrigin*);
const json::Codec& json_codec(const LoadedTable*);
const json::Codec& json_codec(const LoadedProfile*);
const json::Codec& json_codec(const Inventory*);

}  // namespace veltrix::knowledge::library
