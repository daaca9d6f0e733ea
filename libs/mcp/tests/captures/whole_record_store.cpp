/*
 * Walks the configured folders for capture files, parses each one whole and builds listings from
 * the parsed records. `all` collects and names the files and passes each to `load`, which keeps
 * results in `cache_` by path and stamp; `open` reaches the same `load` through a reference that
 * `names_` admits. Both writers below iterate over `all`, so they share its order. Const methods
 * change the cache without a lock, so calls on one store must not overlap.
 */
#include "captures/whole_record_store.hpp"

#include <algorithm>
#include <set>

#include "veltrix/json/json.hpp"
#include "veltrix/mcp/server/bench_server.hpp"
#include "veltrix/mcp/server/issues.hpp"
#include "veltrix/mcp/server/resources.hpp"
#include "veltrix/state/files/stamp.hpp"

namespace veltrix::mcp::captures::testing {

namespace fs = std::filesystem;
namespace snapshot = findings::snapshot;

namespace {

// Latest first; a capture with a time goes before one without, and equal or absent times fall back
// to the name. Times 5, none and 9 come out as 9, 5, none.
bool newer(const Capture& a, const Capture& b) {
  const auto ta = a.kind->time();
  const auto tb = b.kind->time();
  if (ta && tb && *ta != *tb) return *ta > *tb;
  if (ta.has_value() != tb.has_value()) return ta.has_value();
  return a.name < b.name;
}

}  // namespace

WholeRecordStore::WholeRecordStore(std::vector<fs::path> folders) : names_(std::move(folders)) {}

std::vector<Capture> WholeRecordStore::all() const {
  std::set<fs::path> seen;
  std::vector<std::pair<fs::path, std::string>> files;
  for (std::size_t i = 0; i < names_.folders().size(); ++i) {
    std::error_code ec;
    const fs::path folder = fs::canonical(names_.folders()[i], ec);
    // A folder that cannot be resolved is skipped and the others are still listed; `i` stays the
    // folder's own index, which `name_in` needs.
    if (ec) continue;
    std::vector<fs::path> found;
    walk(folder, 0, found);
    std::sort(found.begin(), found.end());
    for (fs::path& file : found) {
      // Overlapping folders can yield the same path twice; the first folder to reach it gives the
      // name. The set takes a copy, since `file` is moved from below.
      if (!seen.insert(file).second) continue;
      fs::path relative = file.lexically_relative(folder);
      if (relative.empty()) relative = file;
      files.emplace_back(std::move(file), names_.name_in(i, relative));
    }
  }
  // Entries whose file the walk did not find go, so the cache does not grow with deleted captures.
  std::erase_if(cache_, [&](const auto& entry) { return !seen.contains(entry.first); });
  std::vector<Capture> captures;
  for (auto& [path, name] : files)
    if (auto kind = load(path)) captures.push_back({std::move(path), std::move(name), std::move(kind)});
  std::stable_sort(captures.begin(), captures.end(), newer);
  return captures;
}

std::shared_ptr<const Kind> WholeRecordStore::load(const fs::path& path) const {
  const auto stamp = regular_stamp(path);
  if (!stamp || stamp->len > kCaptureCap) return nullptr;
  // A null kind is cached too, so a file that gave none is not parsed again until its stamp
  // changes. The stamp is taken before parsing: a file rewritten meanwhile is kept under its old
  // stamp and read again next time.
  if (auto it = cache_.find(path); it != cache_.end() && it->second.stamp == *stamp)
    return it->second.kind;
  auto kind = parse_file(path);
  cache_[path] = Entry{*stamp, kind};
  return kind;
}

std::optional<Capture> WholeRecordStore::open(std::string_view reference) const {
  auto admitted = names_.by_name(reference);
  if (!admitted) return std::nullopt;
  auto kind = load(admitted->path);
  if (!kind) return std::nullopt;
  return Capture{std::move(admitted->path), std::move(admitted->name), std::move(kind)};
}

std::string WholeRecordStore::list_snapshots_result(const std::optional<rdm::Uid>& uid) const {
  std::string text = R"({"snapshots":[)";
  for (const Capture& capture : all()) {
    const auto* s = capture.kind->get_if<snapshot::DiagnosticSnapshot>();
    if (!s || (uid && s->uid != *uid)) continue;
    server::SnapshotListing listing;
    listing.path = capture.name;
    listing.uri = uri_of(capture.name);
    listing.uid = s->uid.to_string();
    if (s->manufacturer)
      listing.manufacturer = s->manufacturer;
    else if (s->identity.manufacturer_label)
      listing.manufacturer = s->identity.manufacturer_label->shown;
    else if (auto name = s->uid.manufacturer_name())
      listing.manufacturer = std::string(*name);
    listing.model = server::shown(s->identity.model_description);
    listing.device_label = server::shown(s->identity.device_label);
    listing.software_version = server::shown(s->identity.software_version_label);
    listing.taken_at_unix_ms = s->taken_at_unix_ms;
    listing.taken_at = state::files::iso8601(s->taken_at_unix_ms);
    listing.rollup = s->rollup;
    // Two issues, one problem and one uncleared status entry that is not Ok add up to 4.
    listing.issues = server::issues(*s).size() + s->problems.size();
    for (const snapshot::StatusEntry& e : s->status)
      if (!e.cleared && e.severity != findings::assess::Severity::Ok) ++listing.issues;
    // The text ends in `[` only before the first listing, so no comma leads the array.
    if (text.back() != '[') text += ',';
    text += json::write(json::to_value(listing));
  }
  text += "]}";
  // The same JSON goes out twice: escaped as a string in `text`, and as it is in
  // `structuredContent`.
  return R"({"content":[{"text":)" + json::write(text) +
         R"(,"type":"text"}],"isError":false,"structuredContent":)" + text + "}";
}

nlohmann::json WholeRecordStore::capture_resources() const {
  nlohmann::json out = nlohmann::json::array();
  for (const Capture& capture : all()) out.push_back(server::resource_for(capture));
  return out;
}

}  // namespace veltrix::mcp::captures::testing
