/*
 * Decides whether a published library has something to offer this installation, and lists what
 * would have to be fetched or removed without changing any installed file. check downloads the
 * manifest, the timestamp and their signatures, proves that they belong together and are current,
 * and hands the manifest to plan. plan compares it with the hashes of the files on disk. Both go
 * through accept, so a manifest's signature is verified before its content is parsed.
 */
#include <system_error>

#include "veltrix/core/utf8.hpp"
#include "veltrix/knowledge/library/library.hpp"
#include "veltrix/knowledge/library/signature.hpp"
#include "veltrix/json/json.hpp"

namespace veltrix::knowledge::library {

namespace fs = std::filesystem;

// Adds the slash only where it is missing, so "base" and "base/" both give "base/manifest.json".
std::string file_url(std::string_view url, std::string_view name) {
  std::string out(url);
  if (!out.ends_with('/')) out += '/';
  out += name;
  return out;
}

Result<Manifest, LibraryError> Library::accept(std::string_view manifest,
                                               std::string_view signature,
                                               const std::string& name) const {
  // The signature covers the raw bytes, so it is checked before the UTF-8 test and the parser see
  // them.
  if (auto v = verify_manifest(manifest, signature, manifest_keys); !v)
    return LibraryError::invalid(name + ".sig", std::move(v).error());
  if (!core::utf8::is_valid(manifest))
    return LibraryError::invalid(name, "the signed manifest is not UTF-8");
  auto m = Manifest::parse(manifest, name);
  if (!m) return m;
  // A correct signature is not enough: a version below oldest is refused, while one equal to it
  // passes.
  if (m->version < oldest) return LibraryError::too_old(m->version, oldest);
  return m;
}

// Has three outcomes: an error, an empty optional when there is nothing to do, or an Update.
Result<std::optional<Update>, LibraryError> Library::check(Fetch& fetch,
                                                           std::string_view url) const {
  // Each document sits at an even index with its signature right after it: 0 and 1 for the
  // manifest, 2 and 3 for the timestamp. The indices below rely on this order.
  std::string bodies[4];
  const char* names[4] = {"manifest.json", "manifest.json.sig", "timestamp.json",
                          "timestamp.json.sig"};
  for (int i = 0; i < 4; ++i) {
    const std::string address = file_url(url, names[i]);
    auto body = fetch.get(address);
    if (!body) return LibraryError::download(address, std::move(body).error());
    bodies[i] = std::move(body).value();
  }
  const std::string manifest_url = file_url(url, names[0]);
  const std::string timestamp_url = file_url(url, names[2]);

  auto manifest = accept(bodies[0], bodies[1], manifest_url);
  if (!manifest) return std::move(manifest).error();
  // The timestamp is verified with timestamp_keys, a separate member from the manifest_keys used
  // in accept.
  if (auto v = verify_manifest(bodies[2], bodies[3], timestamp_keys); !v)
    return LibraryError::invalid(timestamp_url + ".sig", std::move(v).error());
  if (!core::utf8::is_valid(bodies[2]))
    return LibraryError::invalid(timestamp_url, "the signed timestamp is not UTF-8");
  auto stamp = json::read<Timestamp>(bodies[2]);
  if (!stamp) return LibraryError::json(timestamp_url, std::move(stamp).error());
  // Ties the two documents together by the hash of the exact manifest bytes. A validly signed
  // manifest from another release fails here.
  if (sha256(bodies[0]) != stamp->manifest)
    return LibraryError::timestamp_mismatch(manifest->version);
  const Day today = Day::today();
  // The expiry day itself still counts: a stamp that expires on day 100 passes on day 100 and
  // fails on day 101.
  if (stamp->expires < today) return LibraryError::expired(stamp->signed_on, stamp->expires, today);
  return plan(bodies[0], bodies[1], manifest_url);
}

Result<std::optional<Update>, LibraryError> Library::plan(std::string_view manifest_text,
                                                          std::string_view signature,
                                                          const std::string& name) const {
  // Accepts the manifest again even when check has just done so, so plan does not depend on its
  // caller for that.
  auto manifest = accept(manifest_text, signature, name);
  if (!manifest) return std::move(manifest).error();
  auto installed_version = installed();
  if (!installed_version) return std::move(installed_version).error();
  // Only a newer installation ends the work here. With equal versions the comparison goes on, so a
  // missing or altered file is offered again.
  if (*installed_version && **installed_version > manifest->version)
    return std::optional<Update>();

  std::error_code ec;
  NameMap present, present_models;
  for (const fs::path& dir : dirs()) {
    if (dir.empty() || !fs::exists(dir, ec)) continue;
    auto files = Manifest::scan(dir);
    if (!files) return std::move(files).error();
    // When two folders hold the same name, the later one in dirs() replaces the earlier, so its
    // hash is the one compared.
    for (auto& [n, h] : *files) present[n] = std::move(h);
  }
  for (const fs::path& dir : dirs()) {
    if (dir.empty() || !fs::exists(dir, ec)) continue;
    auto models = Manifest::scan_profiles(dir / "models");
    if (!models) return std::move(models).error();
    for (auto& [n, h] : *models) present_models[n] = std::move(h);
  }
  // When this is false, both profile lists of the offer stay empty and the installed profiles are
  // left alone.
  const bool ours = profiles_are_ours();

  Update offer;
  auto differs = [](const NameMap& present, const std::string& n, const std::string& h) {
    const auto it = present.find(n);
    return it == present.end() || it->second != h;
  };
  for (const auto& [n, h] : manifest->files)
    if (differs(present, n, h)) offer.fetch.push_back(n);
  if (ours)
    for (const auto& [n, h] : manifest->models)
      if (differs(present_models, n, h)) offer.fetch_profiles.push_back(n);

  // Removals are based on the manifest in user_dir alone, not on the other folders scanned above.
  // Without one there, retired is given no old list.
  auto user = manifest_in(user_dir);
  if (!user) return std::move(user).error();
  const std::optional<NameMap> old_files =
      *user ? std::optional<NameMap>((*user)->files) : std::nullopt;
  const std::optional<NameMap> old_models =
      *user ? std::optional<NameMap>((*user)->models) : std::nullopt;
  offer.remove = retired(old_files, manifest->files);
  if (ours) offer.remove_profiles = retired(old_models, manifest->models);

  // Judged by content, not by number: if version 5 lists the same files as installed version 4, no
  // update is offered.
  if (offer.fetch.empty() && offer.remove.empty() && offer.fetch_profiles.empty() &&
      offer.remove_profiles.empty())
    return std::optional<Update>();
  offer.installed = *installed_version;
  // Moves the manifest out, so this must stay after the last comparison that reads it.
  offer.available = std::move(manifest).value();
  offer.manifest = core::utf8::to_valid(manifest_text);
  offer.signature = core::utf8::to_valid(signature);
  return std::optional<Update>(std::move(offer));
}

}  // namespace veltrix::knowledge::library
