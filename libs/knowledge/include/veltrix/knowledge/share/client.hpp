#pragma once
// share::Share: the GDTF Share client of one call of the session: sign-in
// with the account kept in the credential store, sign-out, and the catalogue
// with its seven-day cache. It borrows the session's transport (which holds
// the service's cookie) and its credential store opened for "gdtf-share".
//
//   Share share{gdtf_dir, Catalogue::default_path(), http, store};
//   auto notice = share.sign_in({"ann", password});
//   auto catalogue = share.catalogue(/*refresh=*/false);
//
// A request that finds the service's session gone (401/403, or a catalogue
// answer with result false) signs in once with the kept account and is
// repeated once. The account is stored only after the service accepted it.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "veltrix/core/result.hpp"
#include "veltrix/state/secrets/secrets.hpp"
#include "veltrix/knowledge/share/catalogue.hpp"
#include "veltrix/knowledge/share/share_error.hpp"
#include "veltrix/knowledge/share/transport.hpp"
#include "veltrix/text/locale.hpp"
#include "veltrix/text/sentence.hpp"

namespace veltrix::knowledge::share {

struct Fetched;
struct Target;

// A catalogue younger than this (in ms) is used instead of the service.
inline constexpr std::uint64_t kCatalogueFresh = 604'800'000;

// The account state shown after a sign-in and when asked.
struct ShareAccount {
  std::optional<std::string> user;  // none when nothing is kept or the store cannot be read
  text::Sentence store;             // "secret-store-native", "-file" or "-memory"
  bool persists = true;             // false only for the memory store
  std::optional<std::string> notice;  // the sign-in's notice; left out when none
  friend bool operator==(const ShareAccount&, const ShareAccount&) = default;
};

// The state of the account kept in `store`, with a sign-in's notice.
ShareAccount account_state(state::secrets::Secrets& store, std::optional<std::string> notice,
                           const text::Locale& locale);

const json::Codec& json_codec(const ShareAccount*);

struct Share {
  std::filesystem::path gdtf_dir;
  std::optional<std::filesystem::path> cache_path;
  ShareTransport& transport;
  state::secrets::Secrets& store;
  // The current Unix time in ms; tests set a clock of their own.
  std::function<std::uint64_t()> now_ms = nullptr;

  // Signs in and keeps the account; an empty user or password is refused
  // without contacting the service. Gives the service's notice.
  Result<std::optional<std::string>, ShareError> sign_in(const state::secrets::Account& account);
  // One sign-in request through `transport`.
  static Result<std::optional<std::string>, ShareError> login_as(ShareTransport& transport,
                                                                 const state::secrets::Account& account);
  // Signs in again with the kept account.
  Status<ShareError> login_stored();
  // Forgets the kept account and the transport's session; the service is not contacted.
  Status<ShareError> sign_out();
  // The cache while it is younger than seven days (unless `refresh`), else a
  // download, which replaces the cache.
  Result<Catalogue, ShareError> catalogue(bool refresh);
  // The cache, whatever its age.
  std::optional<Catalogue> cached_catalogue() const;

  // Downloads revision `entry`, checks it and places it in the GDTF folder
  // (fetch.hpp).
  Result<Fetched, ShareError> fetch(const ShareEntry& entry, const std::optional<Target>& target,
                                    bool keep_unconfirmed, const text::Locale& locale);

  // Downloads `rid`, signing in once more when the service asks for it.
  Result<std::string, ShareError> download(std::uint64_t rid);
};

}  // namespace veltrix::knowledge::share
