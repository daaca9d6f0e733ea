// Session: the GDTF Share service. One transport (it keeps the service's
// sign-in cookie) and one credential store per session, each made on first
// use; a client built afresh for each call over them. No session lock is held
// while the service is asked.
#include "veltrix/core/utf8.hpp"
#include "veltrix/state/files/data_dir.hpp"
#include "veltrix/state/secrets/os_store.hpp"
#include "veltrix/session/error.hpp"
#include "veltrix/session/session.hpp"

namespace veltrix::session {

namespace share = knowledge::share;

namespace {

// The refusals of the share methods.
Error share_error(const share::ShareError& error) { return Error::failed(error.message()); }

// Moves the value out of a successful result and turns a refusal into a session Error with the
// same message, so the methods below can work on plain values.
template <class T>
T share_value(Result<T, share::ShareError> result) {
  if (!result) throw share_error(result.error());
  return std::move(result).value();
}

// The result is a view into the caller's text and must not outlive it. For " ann \n" the first
// kept index is 1 and the last 3, so the length is 3 - 1 + 1 = 3 and "ann" is returned.
std::string_view trimmed(std::string_view text) {
  constexpr std::string_view kBlank = " \t\n\r\f\v";
  const auto first = text.find_first_not_of(kBlank);
  // Text that is empty or all blanks ends here; substr would throw on a start position of npos.
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(kBlank) - first + 1);
}

}  // namespace

// The lock makes the first use build exactly one store, even with several threads. It is released
// on return while the reference lives on, so the store must not be replaced while a client still
// uses it.
state::secrets::Secrets& Session::share_secrets() {
  std::lock_guard held(share_secrets_lock_);
  if (!share_secrets_)
    share_secrets_ = std::make_unique<state::secrets::OsStore>(
        state::secrets::OsStore::share(state::files::data_dir()));
  return *share_secrets_;
}

void Session::use_share_secrets(std::unique_ptr<state::secrets::Secrets> store) {
  std::lock_guard held(share_secrets_lock_);
  share_secrets_ = std::move(store);
}

// Has to come before the first share_client call, which builds the transport from these options
// once; setting them later does not rebuild it.
void Session::use_share_endpoint(share::HttpShareOptions options) { share_options_ = std::move(options); }

share::ShareAccount Session::share_account(std::optional<std::string> notice) {
  auto& store = share_secrets();
  const auto locale = core_->settings->locale.get();
  return share::account_state(store, std::move(notice), *locale);
}

// Throws when there is no GDTF folder, so each method that starts with a client needs one, signing
// out included. The client borrows the session's transport and store and must not outlive the
// session.
share::Share Session::share_client() {
  const auto folder = gdtf_folder();
  if (!folder) throw Error::failed("no folder to keep GDTF files in on this machine");
  // One thread builds the transport while others wait. If construction throws, the flag stays
  // unset and the next call tries again.
  std::call_once(share_transport_once_,
                 [&] { share_transport_ = std::make_unique<share::HttpShare>(share_options_); });
  // Copied into the lambda, which is called after this function has returned and its locals are
  // gone.
  const auto clock = core_->clock;
  return share::Share{.gdtf_dir = *folder,
                      .cache_path = share::Catalogue::default_path(),
                      .transport = *share_transport_,
                      .store = share_secrets(),
                      .now_ms = [clock] { return clock->unix_ms(); }};
}

share::ShareAccount Session::share_sign_in(std::string_view user, std::string_view password) {
  auto client = share_client();
  // Only the user name is trimmed; blanks in a password may be part of it, so it goes on
  // unchanged.
  auto notice = share_value(client.sign_in({std::string(trimmed(user)), std::string(password)}));
  return share_account(std::move(notice));
}

void Session::share_sign_out() {
  auto client = share_client();
  if (auto out = client.sign_out(); !out) throw share_error(out.error());
}

ShareCatalogueSummary Session::share_catalogue(bool refresh) {
  auto client = share_client();
  const auto catalogue = share_value(client.catalogue(refresh));
  return ShareCatalogueSummary::of(catalogue, core_->clock->unix_ms());
}

// Having no cached catalogue is an empty result here, not an error as in share_catalogue.
std::optional<ShareCatalogueSummary> Session::share_cached_catalogue() {
  auto client = share_client();
  const auto catalogue = client.cached_catalogue();
  if (!catalogue) return std::nullopt;
  return ShareCatalogueSummary::of(*catalogue, core_->clock->unix_ms());
}

std::vector<ShareSearchHit> Session::share_search(std::string_view query, std::uint32_t limit) {
  auto client = share_client();
  const auto catalogue = share_value(client.catalogue(false));
  const auto folder = gdtf_library();
  std::vector<ShareSearchHit> hits;
  for (const share::ShareEntry* entry : catalogue.search(query)) {
    // Tested before adding, so a limit of 0 gives an empty list.
    if (hits.size() >= limit) break;
    // The entry is copied because the catalogue is a local and ends with this call.
    hits.push_back({*entry, share::held_in_folder(*entry, folder)});
  }
  return hits;
}

share::Shortlist Session::share_shortlist(const findings::snapshot::DiagnosticSnapshot& snapshot) {
  const auto locale = core_->settings->locale.get();
  auto client = share_client();
  const auto catalogue = share_value(client.catalogue(false));
  const auto target = share::Target::from_snapshot(snapshot);
  return share::shortlist(catalogue, target, gdtf_library(), 10, *locale);
}

share::Fetched Session::share_fetch(std::uint64_t rid,
                                    const std::optional<findings::snapshot::DiagnosticSnapshot>& unit,
                                    bool keep_unconfirmed) {
  // Without a unit the target stays empty and is passed to the fetch that way.
  std::optional<share::Target> target;
  if (unit) target = share::Target::from_snapshot(*unit);
  const auto locale = core_->settings->locale.get();
  auto client = share_client();
  const auto catalogue = share_value(client.catalogue(false));
  // A revision missing from the catalogue is refused before any fetch is tried. The entry points
  // into the local catalogue, which therefore has to live until the fetch returns.
  const share::ShareEntry* entry = catalogue.entry(rid);
  if (!entry) throw Error::failed("revision " + std::to_string(rid) + " is not in the catalog");
  return share_value(client.fetch(*entry, target, keep_unconfirmed, *locale));
}

}  // namespace veltrix::session
