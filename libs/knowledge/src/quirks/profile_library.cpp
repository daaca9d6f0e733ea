/*
 * Builds an in-memory table of fixture profiles keyed by manufacturer and model ID, and answers
 * quirk questions from it. Loading inserts the compiled-in samples first, for simulated use only,
 * then the model files of a folder. A later insert replaces an earlier one with the same key, so
 * the folder overrides the samples. A folder file is marked signed only when the signed list names
 * it with the hash of the bytes just read. The quirk queries share one lookup, and a model without
 * a profile answers no.
 */
#include "veltrix/knowledge/quirks/profile_library.hpp"

#include <algorithm>
#include <sstream>
#include <utility>

#include "veltrix/core/utf8.hpp"
#include "veltrix/state/files/plain_file.hpp"
#include "veltrix/knowledge/library/library.hpp"
#include "veltrix/knowledge/library/model_files.hpp"
#include "veltrix/knowledge/library/signature.hpp"
#include "veltrix/knowledge/profile/builtin_models.hpp"
#include "veltrix/knowledge/profile/quirk.hpp"

namespace veltrix::knowledge::quirks {

namespace fs = std::filesystem;
using profile::KnownQuirkKind;

namespace {

// The file's bytes when it can be read and is UTF-8.
std::optional<std::string> read_whole(const fs::path& path) {
  auto bytes = state::files::read_outside(path, state::files::kModelFileCap);
  if (!bytes || !core::utf8::is_valid(*bytes)) return std::nullopt;
  return std::move(*bytes);
}

bool in_prototype_block(std::uint16_t manufacturer_id) {
  return findings::manufacturer_pids::in_prototype_block(manufacturer_id);
}

// Paths compared part by part, each part by its bytes.
bool path_before(const fs::path& a, const fs::path& b) {
  // Going part by part puts "a/b" before "a-b", because "a" is a prefix of "a-b"; comparing whole
  // strings would reverse them, as '-' sorts before '/'. The order matters because it decides
  // which of two files for one model wins.
  return std::lexicographical_compare(
      a.begin(), a.end(), b.begin(), b.end(),
      [](const fs::path& x, const fs::path& y) { return x.native() < y.native(); });
}

}  // namespace

void collect(const fs::path& folder, std::vector<fs::path>& files) {
  (void)library::profile_files(folder, files, {.hidden = true, .skip_unlistable = true});
}

ProfileLibrary ProfileLibrary::load(std::optional<fs::path> folder, bool simulated) {
  ProfileLibrary store;
  store.load_samples(simulated);
  // An error from the folder is dropped here, so the caller still gets a library, holding at least
  // whatever the samples supplied.
  if (folder) (void)store.load_dir(*folder, simulated);
  return store;
}

void ProfileLibrary::load_samples(bool simulated) {
  if (!simulated) return;
  // Compiled in, so read once; each library is handed copies (a library is
  // loaded for every question about a unit).
  static const std::vector<Entry> samples = [] {
    std::vector<Entry> read;
    for (const auto& sample : profile::builtin_models()) {
      auto parsed = profile::read_model_file(sample.text);
      if (parsed) read.push_back(Entry{std::move(*parsed), std::string(sample.name), true});
    }
    return read;
  }();
  for (const Entry& sample : samples) insert(sample);
}

Result<std::size_t, IoError> ProfileLibrary::load_dir(const fs::path& folder, bool simulated) {
  return load_dir_trusting(folder, simulated, {std::string(library::kManifestKey)});
}

Result<std::size_t, IoError> ProfileLibrary::load_dir_trusting(
    const fs::path& folder, bool simulated, const std::vector<std::string>& keys) {
  std::error_code ec;
  if (!fs::is_directory(folder, ec)) return std::size_t{0};
  // Opened only to learn whether the folder can be listed: collect() discards its own result, so
  // such a failure would otherwise look like an empty folder.
  fs::directory_iterator probe(folder, ec);
  if (ec) return IoError::from_errno(ec.value());

  std::vector<fs::path> files;
  collect(folder, files);
  std::sort(files.begin(), files.end(), path_before);
  const library::NameMap vouched = library::signed_profiles(folder, keys);

  std::size_t count = 0;
  for (const auto& path : files) {
    const auto bytes = read_whole(path);
    if (!bytes) {
      // Files that can't be read or aren't UTF-8 are remembered by path, while text that doesn't
      // parse as a model file is passed over without a record.
      unreadable_.push_back(path);
      continue;
    }
    auto parsed = profile::read_model_file(*bytes);
    if (!parsed) continue;
    // The ID comes from inside the file, so this test has to wait for the parse.
    if (!simulated && in_prototype_block(parsed->manufacturer_id)) continue;
    std::string file = library::relative_name(path, folder);
    const auto listed = vouched.find(file);
    // The hash is taken over the same bytes that were parsed, so a file edited after signing still
    // loads but is marked unsigned.
    const bool is_signed = listed != vouched.end() && listed->second == library::sha256(*bytes);
    insert(Entry{std::move(*parsed), std::move(file), is_signed});
    // Counts files accepted, not models: two files for the same pair add 2 here but leave one
    // entry, the later in sort order.
    ++count;
  }
  return count;
}

void ProfileLibrary::insert(Entry entry) {
  const Key key{entry.profile.manufacturer_id, entry.profile.model_id};
  profiles_.insert_or_assign(key, std::move(entry));
}

// The pointer refers to the stored entry itself, so it must not outlive the library, and a later
// insert for the same pair changes what it shows.
const Entry* ProfileLibrary::entry(std::uint16_t manufacturer_id, std::uint16_t model_id) const {
  const auto it = profiles_.find({manufacturer_id, model_id});
  return it == profiles_.end() ? nullptr : &it->second;
}

const profile::FixtureProfile* ProfileLibrary::get(std::uint16_t manufacturer_id,
                                                   std::uint16_t model_id) const {
  const Entry* e = entry(manufacturer_id, model_id);
  return e ? &e->profile : nullptr;
}

namespace {
bool has(const ProfileLibrary& store, std::uint16_t mid, std::uint16_t model, KnownQuirkKind kind) {
  const auto* p = store.get(mid, model);
  return p && profile::has_kind(p->quirks, kind);
}
}  // namespace

bool ProfileLibrary::identify_inverted(std::uint16_t mid, std::uint16_t model) const {
  return has(*this, mid, model, KnownQuirkKind::IdentifyInverted);
}
bool ProfileLibrary::footprint_stuck(std::uint16_t mid, std::uint16_t model) const {
  return has(*this, mid, model, KnownQuirkKind::FootprintStuck);
}
bool ProfileLibrary::label_ignored(std::uint16_t mid, std::uint16_t model) const {
  return has(*this, mid, model, KnownQuirkKind::LabelIgnored);
}

std::optional<text::Sentence> ProfileLibrary::label_note(std::uint16_t mid, std::uint16_t model,
                                                         const text::Locale& locale) const {
  if (!label_ignored(mid, model)) return std::nullopt;
  return text::Sentence(text::Message("quirk-label-ignored"), locale);
}

std::optional<fs::path> default_user_dir() {
  auto user = library::Library::default_user_dir();
  if (!user) return std::nullopt;
  return *user / "models";
}

}  // namespace veltrix::knowledge::quirks
