#pragma once
// ProfileLibrary: the model files one request works with, keyed by (ESTA
// manufacturer ID, DEVICE_INFO model ID), and the questions the engine asks
// them. Built afresh for each request; never cached, never written back.
//
//   auto models = ProfileLibrary::load(quirks::default_user_dir(), simulated);
//   if (models.identify_inverted(mid, model)) lit = !lit;
//   if (const auto* p = models.get(mid, model)) ... p->quirks ...

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "veltrix/core/io_error.hpp"
#include "veltrix/core/result.hpp"
#include "veltrix/knowledge/profile/fixture_profile.hpp"
#include "veltrix/findings/snapshot/footprint_quirks.hpp"
#include "veltrix/text/locale.hpp"
#include "veltrix/text/sentence.hpp"

namespace veltrix::knowledge::quirks {

// One loaded model file.
struct Entry {
  profile::FixtureProfile profile;
  std::string file;     // below the models folder, "/"-joined; a sample's built-in name
  bool is_signed = false;  // ("signed") a built-in sample, or listed by the signed library with these bytes' SHA-256
};

class ProfileLibrary : public findings::snapshot::FootprintQuirks {
 public:
  using Key = std::pair<std::uint16_t, std::uint16_t>;  // (manufacturer ID, model ID)

  // The samples when `simulated`, then the files below `folder` (when given).
  // Never fails: what cannot be read or parsed is left out.
  static ProfileLibrary load(std::optional<std::filesystem::path> folder, bool simulated);

  // The two built-in samples when `simulated`; nothing otherwise.
  void load_samples(bool simulated);

  // load_dir_trusting with the key that signs the parameter library's manifest.
  Result<std::size_t, IoError> load_dir(const std::filesystem::path& folder,
                                                bool simulated);

  // Every "*.json" below `folder` in path order, later paths replacing earlier
  // ones of the same key. Files that do not read or parse, and prototype-block
  // manufacturers (0x7FF0..0x7FFF) on a line that is not simulated, are left
  // out; a file that does not read (missing, unreadable, not UTF-8) is also
  // added to `unreadable`. 0 for a path that is not a folder; the system's
  // error when the folder cannot be listed.
  Result<std::size_t, IoError> load_dir_trusting(const std::filesystem::path& folder,
                                                         bool simulated,
                                                         const std::vector<std::string>& keys);

  // Adds or replaces the entry under the profile's key.
  void insert(Entry entry);

  const Entry* entry(std::uint16_t manufacturer_id, std::uint16_t model_id) const;
  const profile::FixtureProfile* get(std::uint16_t manufacturer_id, std::uint16_t model_id) const;
  const std::map<Key, Entry>& profiles() const { return profiles_; }
  // The model files whose reading failed, in the order met.
  const std::vector<std::filesystem::path>& unreadable() const { return unreadable_; }

  // False for a model without a file.
  bool identify_inverted(std::uint16_t manufacturer_id, std::uint16_t model_id) const;
  bool footprint_stuck(std::uint16_t manufacturer_id, std::uint16_t model_id) const override;
  bool label_ignored(std::uint16_t manufacturer_id, std::uint16_t model_id) const;

  // "quirk-label-ignored" for a model whose file says it ignores a label.
  std::optional<text::Sentence> label_note(std::uint16_t manufacturer_id, std::uint16_t model_id,
                                           const text::Locale& locale) const;

 private:
  std::map<Key, Entry> profiles_;
  std::vector<std::filesystem::path> unreadable_;
};

// Appends every file named "*.json" below `folder`, depth first in path
// order; hidden names are included and links followed. A
// folder already entered (same device and inode) is not entered again, so a
// link back up the tree ends the walk there. Unreadable entries are skipped.
void collect(const std::filesystem::path& folder, std::vector<std::filesystem::path>& files);

// "models" in the parameter library's user folder; none without a data folder.
std::optional<std::filesystem::path> default_user_dir();

}  // namespace veltrix::knowledge::quirks
