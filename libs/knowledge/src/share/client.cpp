/*
 * Talks to the GDTF Share through a transport, with the account in a credential store and the
 * catalogue in an optional cache file. Signing in sends the account first and stores it only once
 * the service accepts it. Catalogue and download requests go out without signing in beforehand; if
 * the service answers that nobody is signed in, the stored account is used once and the request
 * repeated. Answers in JSON are repaired to valid UTF-8 before parsing, and failures come back as
 * a ShareError that tells transport, answer, refusal and store problems apart.
 */
#include "veltrix/knowledge/share/client.hpp"

#include <chrono>
#include <vector>

#include "veltrix/core/utf8.hpp"
#include "veltrix/json/json.hpp"
#include "veltrix/json/record.hpp"
#include "veltrix/rdm/pid/text/layout_controls.hpp"

namespace veltrix::knowledge::share {
namespace {

// The sign-in answer.
struct LoginResponse {
  std::optional<bool> result;  // absent or null: not true
  std::optional<std::string> notice;
  std::optional<std::string> error;
};

// The catalogue answer.
struct ListResponse {
  std::optional<bool> result;  // only an explicit false is false
  std::optional<std::string> timestamp;
  std::vector<ShareEntry> list;
  std::optional<std::string> error;
  std::optional<std::string> notice;
};

const json::Codec& json_codec(const LoginResponse*) {
  static const auto record =
      json::Record<LoginResponse>("LoginResponse", "The GDTF Share's answer to a sign-in.")
          .field("result", &LoginResponse::result, "Whether the sign-in was accepted.")
          .field("notice", &LoginResponse::notice, "A notice of the service.")
          .field("error", &LoginResponse::error, "Why the sign-in was refused.");
  return record;
}

// `list` is the one member that isn't optional and the one marked as defaulted, so a refusal that
// carries no list can still be read for its reason.
const json::Codec& json_codec(const ListResponse*) {
  static const auto record =
      json::Record<ListResponse>("ListResponse", "The GDTF Share's catalogue answer.")
          .field("result", &ListResponse::result, "False when the service refused the list.")
          .field("timestamp", &ListResponse::timestamp, "The service's time stamp of the list.")
          .field("list", &ListResponse::list, "The catalogue's revisions.")
          .defaulted()
          .field("error", &ListResponse::error, "Why the list was refused.")
          .field("notice", &ListResponse::notice, "A notice of the service.");
  return record;
}

std::uint64_t system_now_ms() {
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                      std::chrono::system_clock::now().time_since_epoch())
                      .count();
  // A clock set before 1970 gives a negative count, which would turn into a huge unsigned time; it
  // becomes 0 instead.
  return ms < 0 ? 0 : static_cast<std::uint64_t>(ms);
}

std::string cleaned(const std::string& text) {
  return std::string(rdm::pid::text::without_layout_controls(text).view());
}

const char* store_message(state::secrets::StoreKind kind) {
  switch (kind) {
    case state::secrets::StoreKind::Keychain:
      return "secret-store-native";
    case state::secrets::StoreKind::File:
      return "secret-store-file";
    case state::secrets::StoreKind::Memory:
      break;
  }
  return "secret-store-memory";
}

}  // namespace

ShareAccount account_state(state::secrets::Secrets& store, std::optional<std::string> notice,
                           const text::Locale& locale) {
  ShareAccount a;
  // Two checks: the first for a store that could not be read, the second for one that holds no
  // account. Both leave `user` empty, and only the name is copied, not the password.
  if (auto kept = store.get(); kept && *kept) a.user = (*kept)->user;
  a.store = text::Sentence(text::Message(store_message(store.kind())), locale);
  a.persists = store.kind() != state::secrets::StoreKind::Memory;
  a.notice = std::move(notice);
  return a;
}

const json::Codec& json_codec(const ShareAccount*) {
  static const auto record =
      json::Record<ShareAccount>("ShareAccount", "The GDTF Share account kept on this bench.")
          .field("user", &ShareAccount::user,
                 "The kept account's user name; null when none is kept or the store cannot be read.")
          .field("store", &ShareAccount::store, "Where the credential store keeps the account.")
          .field("persists", &ShareAccount::persists,
                 "Whether the account outlives the application; false only for memory.")
          .field("notice", &ShareAccount::notice, "The notice of the last sign-in.")
          .omit_when_none();
  return record;
}

// Signs in without touching the store, so both a new account and the kept one can use it. Success
// carries the service's notice, if there is one worth showing.
Result<std::optional<std::string>, ShareError> Share::login_as(ShareTransport& transport,
                                                               const state::secrets::Account& account) {
  auto body = transport.login(account);
  if (!body) return ShareError::transport("login.php", std::move(body).error());
  auto answer = json::read<LoginResponse>(core::utf8::to_valid(*body));
  if (!answer) return ShareError::answer("login.php", answer.error().message());
  // Only an explicit true is acceptance; a missing or null result is handled as a refusal.
  if (answer->result.value_or(false)) {
    if (!answer->notice) return std::optional<std::string>();
    std::string notice = cleaned(*answer->notice);
    // A notice may consist of nothing but spaces and layout controls, so it is tested after
    // cleaning. One that passes is returned untrimmed.
    if (core::utf8::trim_white_space(notice).empty()) return std::optional<std::string>();
    return std::optional<std::string>(std::move(notice));
  }
  // The error text is preferred as the reason, then the notice; with neither, the refusal has no
  // reason.
  if (answer->error) return ShareError::rejected(cleaned(*answer->error));
  if (answer->notice) return ShareError::rejected(cleaned(*answer->notice));
  return ShareError::rejected(std::nullopt);
}

Result<std::optional<std::string>, ShareError> Share::sign_in(const state::secrets::Account& account) {
  if (account.user.empty() || account.password.empty()) return ShareError::rejected(std::nullopt);
  auto notice = login_as(transport, account);
  if (!notice) return notice;
  // Storing comes last so that a refused account can't replace a working one already kept. If the
  // store fails, the caller gets that error even though the service accepted the sign-in.
  if (auto kept = store.set(account); !kept) return ShareError::secret(kept.error());
  return notice;
}

// Signs in with the kept account and drops any notice. A store that can't be read and a store
// without an account give different errors.
Status<ShareError> Share::login_stored() {
  auto kept = store.get();
  if (!kept) return ShareError::secret(kept.error());
  if (!*kept) return ShareError::not_signed_in();
  auto notice = login_as(transport, **kept);
  if (!notice) return std::move(notice).error();
  return {};
}

Status<ShareError> Share::sign_out() {
  if (auto cleared = store.clear(); !cleared) return ShareError::secret(cleared.error());
  // The service's session goes with the account: later requests must not
  // still run signed in.
  transport.forget_session();
  return {};
}

Result<Catalogue, ShareError> Share::catalogue(bool refresh) {
  const std::uint64_t now = now_ms ? now_ms() : system_now_ms();
  if (cache_path && !refresh) {
    if (auto cached = Catalogue::read(*cache_path)) {
      // A cache stamped in the future, after the clock was set back, gets age 0 and counts as
      // fresh: now 5000 and fetched 9000 would otherwise wrap to an enormous age.
      const std::uint64_t age = now > cached->fetched_unix_ms ? now - cached->fetched_unix_ms : 0;
      if (age < kCatalogueFresh) return std::move(*cached);
    }
  }
  // The service can refuse in two ways, by a transport error or by `result` false, and `attempt`
  // covers both. Either path moves it from 1 to 2, so one call makes at most two list requests and
  // one sign-in.
  for (int attempt = 1;; ++attempt) {
    auto body = transport.list();
    if (!body && attempt == 1 && body.error().kind() == ShareTransportError::Kind::NotSignedIn) {
      if (auto s = login_stored(); !s) return std::move(s).error();
      // Counts the repeat made inside this pass, so a `result` of false in its answer ends the
      // call instead of signing in again.
      ++attempt;
      body = transport.list();
    }
    if (!body) return ShareError::transport("getList.php", std::move(body).error());
    auto answer = json::read<ListResponse>(core::utf8::to_valid(*body));
    if (!answer) return ShareError::answer("getList.php", answer.error().message());
    // An empty optional doesn't equal false, so an answer without the flag goes on to its list.
    if (answer->result == false) {
      if (attempt >= 2)
        return ShareError::transport("getList.php", ShareTransportError::not_signed_in());
      if (auto s = login_stored(); !s) return std::move(s).error();
      continue;
    }
    // An empty list is an error, which also keeps it from overwriting a usable cache.
    if (answer->list.empty()) {
      return ShareError::answer("getList.php",
                                answer->error    ? *answer->error
                                : answer->notice ? *answer->notice
                                                 : "the catalogue came back empty");
    }
    Catalogue c;
    c.timestamp = answer->timestamp.value_or("");
    // This is the time taken before the request, so the age includes the download itself.
    c.fetched_unix_ms = now;
    c.entries = std::move(answer->list);
    if (cache_path) (void)c.write(*cache_path);  // a cache that cannot be written costs a download later
    return c;
  }
}

// Returns the cached copy whatever its age and without contacting the service.
std::optional<Catalogue> Share::cached_catalogue() const {
  if (!cache_path) return std::nullopt;
  return Catalogue::read(*cache_path);
}

Result<std::string, ShareError> Share::download(std::uint64_t rid) {
  auto body = transport.download(rid);
  // Only a missing sign-in is worth a second try; other failures, and any failure of the repeat,
  // are reported below.
  if (!body && body.error().kind() == ShareTransportError::Kind::NotSignedIn) {
    if (auto s = login_stored(); !s) return std::move(s).error();
    body = transport.download(rid);
  }
  if (!body) return ShareError::transport("downloadFile.php", std::move(body).error());
  return std::move(*body);
}

}  // namespace veltrix::knowledge::share
