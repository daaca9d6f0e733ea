// The GDTF Share client over a transport in memory: sign-in and its kept
// account, the one renewed sign-in when the service's session is gone, the
// catalogue answer's refusals and the seven-day cache.
#include "veltrix/knowledge/share/client.hpp"

#include <gtest/gtest.h>

#include <fstream>

#include "memory_share.hpp"
#include "veltrix/state/secrets/memory_store.hpp"
#include "veltrix/json/json.hpp"
#include "veltrix/testing/temp_dir.hpp"

namespace veltrix::knowledge::share {
namespace client_test {

using share_test::Answer;
using share_test::failed;
using share_test::MemoryShare;
using share_test::not_signed_in;
namespace fs = std::filesystem;

const text::Locale kEn;
// The smallest useful list answer; the tests below rely on its rid 7 and timestamp t1.
const char* kOneEntry = R"({"result":true,"timestamp":"t1","list":[{"rid":7,"fixture":"Spot","manufacturer":"Acme"}]})";

// A store whose every operation fails.
class BrokenStore : public state::secrets::Secrets {
 public:
  // The error converts into the Result, so the caller sees a failed read, which is not the same as
  // a store that is readable and holds no account.
  Result<std::optional<state::secrets::Account>, state::secrets::SecretError> get() override { return fail(); }
  Status<state::secrets::SecretError> set(const state::secrets::Account&) override { return fail(); }
  Status<state::secrets::SecretError> clear() override { return fail(); }
  // The kind is still known while every read fails, which lets account_state describe the store
  // without naming a user.
  state::secrets::StoreKind kind() const override { return state::secrets::StoreKind::File; }

 private:
  static state::secrets::SecretError fail() { return state::secrets::SecretError("the sealed file is damaged"); }
};

// Members are initialised in declaration order, so dir, http, store and now have to stand before
// share, which is built from them. Queues filled after construction still reach the client,
// because it works on this very transport and store.
struct Bench {
  testing::TempDir dir;
  MemoryShare http;
  state::secrets::MemoryStore store;
  // The client's clock in milliseconds. The lambda below reads it through this, so a test moves
  // time by changing the field, and a Bench must stay where it was built.
  std::uint64_t now = 1'000'000'000'000;
  Share share{dir.path() / "gdtf", dir.path() / "cache" / "catalogue.json", http, store,
              [this] { return now; }};
};

TEST(ShareClient, SignIn) {
  struct Case {
    const char* label;
    const char* user;
    const char* password;
    std::vector<Answer> answers;
    const char* want;  // the error, or "notice:" and the notice ("notice:" alone: none)
    // The exact transport calls in order; an empty list means the client refused before asking the
    // service.
    std::vector<std::string> calls;
    bool kept;
  };
  // Only a result of true signs in: a missing or null result is a refusal just like false. The
  // reason comes from the error, then from the notice, and a blank one adds nothing after the
  // fixed sentence. Zero-width spaces are stripped from a notice, so one made of blanks and such
  // characters counts as none. Text that is not a valid answer, and a transport failure, carry the
  // script's name in front instead.
  const std::vector<Case> cases = {
      {"accepted with a notice", "ann", "pw", {R"({"result":true,"notice":"Hello\u200B there"})"},
       "notice:Hello there", {"login ann"}, true},
      {"a blank notice is none", "ann", "pw", {R"({"result":true,"notice":" \u200B "})"}, "notice:",
       {"login ann"}, true},
      {"empty user", "", "pw", {}, "the GDTF Share rejected the sign-in", {}, false},
      {"empty password", "ann", "", {}, "the GDTF Share rejected the sign-in", {}, false},
      {"no result", "ann", "pw", {R"({"notice":"x"})"}, "the GDTF Share rejected the sign-in: x",
       {"login ann"}, false},
      {"null result, error beats notice", "ann", "pw",
       {R"({"result":null,"error":"bad password","notice":"x"})"},
       "the GDTF Share rejected the sign-in: bad password", {"login ann"}, false},
      {"blank message", "ann", "pw", {R"({"result":false,"error":"  "})"},
       "the GDTF Share rejected the sign-in", {"login ann"}, false},
      {"not an object", "ann", "pw", {"true"}, "login.php: invalid type: boolean `true`, expected struct LoginResponse",
       {"login ann"}, false},
      {"a member twice", "ann", "pw", {R"({"result":true,"result":true})"},
       "login.php: duplicate field `result`", {"login ann"}, false},
      {"a string", "ann", "pw", {R"("ok")"}, "login.php: invalid type: string \"ok\", expected struct LoginResponse",
       {"login ann"}, false},
      {"service down", "ann", "pw", {failed("http status: 500")}, "login.php: http status: 500",
       {"login ann"}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // A fresh bench for each case keeps answers, calls and a kept account from leaking into the
    // next one.
    Bench b;
    for (const Answer& a : c.answers) b.http.logins.push_back(a);
    auto r = b.share.sign_in({c.user, c.password});
    const std::string want = c.want;
    // The prefix selects the success branch. It is 7 characters long, so substr(7) leaves "Hello
    // there" in the first case and "" in the second, which matches value_or("") when no notice
    // came back.
    if (want.starts_with("notice:")) {
      ASSERT_TRUE(r) << r.error().message();
      EXPECT_EQ(r->value_or(""), want.substr(7));
    } else {
      ASSERT_FALSE(r);
      // Only the beginning is compared, since a parse error may go on after the part given in the
      // table.
      EXPECT_EQ(r.error().message().substr(0, want.size()), want) << r.error().message();
    }
    EXPECT_EQ(b.http.calls, c.calls);
    // The account must be stored after an accepted sign-in and absent after every refusal,
    // whatever the reason.
    EXPECT_EQ(b.store.get().value().has_value(), c.kept);
  }
}

TEST(ShareClient, AFailedStoreFailsTheSignIn) {
  testing::TempDir dir;
  MemoryShare http;
  BrokenStore store;
  // The service accepts, so the failure below can come only from the store: a sign-in counts as
  // done only once the account is kept.
  http.logins.push_back(Answer(R"({"result":true})"));
  Share share{dir.path(), std::nullopt, http, store};
  auto r = share.sign_in({"ann", "pw"});
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error().message(), "the sealed file is damaged");
  // Signing out has to clear the store as well, so its failure surfaces as a Secret error.
  EXPECT_EQ(share.sign_out().error().kind(), ShareError::Kind::Secret);
  // The account state of a store that cannot be read names no user.
  const ShareAccount a = account_state(store, std::nullopt, kEn);
  EXPECT_EQ(a.user, std::nullopt);
  EXPECT_TRUE(a.persists);
  EXPECT_EQ(a.store.id(), "secret-store-file");
}

TEST(ShareClient, TheCatalogueRenewsTheSessionOnce) {
  struct Case {
    const char* label;
    bool account;
    std::vector<Answer> lists;
    std::vector<Answer> logins;
    const char* want;  // "" for a catalogue
    std::vector<std::string> calls;
  };
  const Answer ok(R"({"result":true})");
  // A refusal is a 401, a 403 or a result of false, even when that false comes with a list. It
  // costs one sign-in with the kept account and one more list, and a second refusal is final. A
  // missing result is no refusal, so entries without it are taken. An empty list is an error
  // explained by the error text first, then the notice, then a fixed sentence; it does not trigger
  // a new sign-in.
  const std::vector<Case> cases = {
      {"signed in", true, {kOneEntry}, {}, "", {"list"}},
      {"401 then 200", true, {not_signed_in(), kOneEntry}, {ok}, "", {"list", "login ann", "list"}},
      {"403 twice", true, {not_signed_in(), not_signed_in()}, {ok},
       "getList.php: not signed in to the GDTF Share", {"list", "login ann", "list"}},
      {"result false twice", true, {R"({"result":false})", R"({"result":false,"list":[]})"}, {ok},
       "getList.php: not signed in to the GDTF Share", {"list", "login ann", "list"}},
      {"result false, then a list", true, {R"({"result":false})", kOneEntry}, {ok}, "",
       {"list", "login ann", "list"}},
      {"result false, then 401", true, {R"({"result":false})", not_signed_in()}, {ok},
       "getList.php: not signed in to the GDTF Share", {"list", "login ann", "list"}},
      {"no kept account", false, {not_signed_in()}, {},
       "no GDTF Share account is signed in on this bench", {"list"}},
      {"the kept account is refused", true, {not_signed_in()}, {R"({"result":false,"error":"expired"})"},
       "the GDTF Share rejected the sign-in: expired", {"list", "login ann"}},
      {"no result but entries", true, {R"({"list":[{"rid":7}]})"}, {}, "", {"list"}},
      {"empty, with error and notice", true, {R"({"list":[],"error":"maintenance","notice":"n"})"}, {},
       "getList.php: maintenance", {"list"}},
      {"empty, with notice", true, {R"({"notice":"come back later"})"}, {},
       "getList.php: come back later", {"list"}},
      {"empty", true, {R"({"result":true,"list":[]})"}, {}, "getList.php: the catalogue came back empty",
       {"list"}},
      {"not an object", true, {"42"}, {},
       "getList.php: invalid type: integer `42`, expected struct ListResponse", {"list"}},
      {"a member twice", true, {R"({"list":[],"list":[]})"}, {}, "getList.php: duplicate field `list`",
       {"list"}},
      {"a failure", true, {failed("http status: 502")}, {}, "getList.php: http status: 502", {"list"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    Bench b;
    if (c.account) {
      // Putting the account straight into the store leaves the call record empty, so a "login ann"
      // seen later is the client's own renewal.
      ASSERT_TRUE(b.store.set({"ann", "pw"}));
    }
    for (const Answer& a : c.lists) b.http.lists.push_back(a);
    for (const Answer& a : c.logins) b.http.logins.push_back(a);
    auto r = b.share.catalogue(false);
    if (*c.want == '\0') {
      ASSERT_TRUE(r) << r.error().message();
      EXPECT_EQ(r->entries.at(0).rid, 7u);
      // The fetch time is the bench's clock, not the service's timestamp; the age of the cache is
      // counted from it.
      EXPECT_EQ(r->fetched_unix_ms, b.now);
    } else {
      ASSERT_FALSE(r);
      const std::string want = c.want;
      EXPECT_EQ(r.error().message().substr(0, want.size()), want) << r.error().message();
    }
    // The calls prove the limit on retries: the message alone would look the same after one
    // refusal or two.
    EXPECT_EQ(b.http.calls, c.calls);
  }
}

TEST(ShareClient, TheCacheIsUsedForSevenDays) {
  Bench b;
  b.http.lists.push_back(Answer(kOneEntry));
  const auto first = b.share.catalogue(false);
  ASSERT_TRUE(first);
  EXPECT_EQ(first->timestamp, "t1");
  // The fetch has also written the cache, and what is read back equals what was returned.
  EXPECT_EQ(b.share.cached_catalogue(), *first);

  // Seven days are 7 * 86,400,000 = 604,800,000 ms, so this is one millisecond short. No list
  // answer is queued, so a request here would get the 404 of an empty queue and fail.
  b.now += 604'799'999;
  EXPECT_EQ(b.share.catalogue(false).value(), *first);
  EXPECT_EQ(b.http.calls.size(), 1u);

  b.now += 1;  // 604,800,000 ms: stale
  b.http.lists.push_back(Answer(kOneEntry));
  // The new fetch stamps the cache with the current time, and the seven days start again from
  // there.
  EXPECT_EQ(b.share.catalogue(false).value().fetched_unix_ms, b.now);
  EXPECT_EQ(b.http.calls.size(), 2u);

  b.http.lists.push_back(Answer(kOneEntry));
  EXPECT_TRUE(b.share.catalogue(true));  // a refresh always asks
  EXPECT_EQ(b.http.calls.size(), 3u);

  // A cache from the future counts as fresh.
  b.now -= 10'000'000;
  // The clock now stands 10,000 seconds before the cache's stamp. A plain unsigned subtraction
  // would wrap to a huge age and make the cache look stale. Again nothing is queued, so success
  // means that the cache was used.
  EXPECT_TRUE(b.share.catalogue(false));
  EXPECT_EQ(b.http.calls.size(), 3u);

  // A cache that cannot be written: the catalogue still comes back.
  Bench c;
  // The parent of the cache path will be an ordinary file, so no folder can be made there and the
  // write has to fail.
  c.share.cache_path = c.dir.path() / "file" / "catalogue.json";
  std::ofstream(c.dir.path() / "file") << "x";
  c.http.lists.push_back(Answer(kOneEntry));
  EXPECT_TRUE(c.share.catalogue(false));
  // Nothing was cached, so the next call would have to ask the service again.
  EXPECT_EQ(c.share.cached_catalogue(), std::nullopt);
}

TEST(ShareClient, SignOutForgetsTheAccountAndTheSession) {
  Bench b;
  b.http.logins.push_back(Answer(R"({"result":true,"notice":"hi"})"));
  ASSERT_TRUE(b.share.sign_in({"ann", "pw"}));
  // Pins the whole written form, including member order. The memory store reports persists as
  // false, which goes with the text about typing the password again.
  EXPECT_EQ(json::write(account_state(b.store, std::string("hi"), kEn)),
            R"({"user":"ann","store":{"id":"secret-store-memory","args":{},"text":"Not saved. This )"
            R"(computer has nowhere to keep it, so the password is held until Veltrix quits and will )"
            R"(have to be typed again next time."},"persists":false,"notice":"hi"})");
  ASSERT_TRUE(b.share.sign_out());
  // Signing out asks the service nothing; it drops the transport's session, so both the session
  // and the stored account are gone afterwards.
  EXPECT_EQ(b.http.calls, (std::vector<std::string>{"login ann", "forget"}));
  EXPECT_EQ(b.store.get().value(), std::nullopt);
  EXPECT_EQ(account_state(b.store, std::nullopt, kEn).user, std::nullopt);
  // Signed out, a download the service refuses is not signed in again.
  b.http.downloads.push_back(not_signed_in());
  // The refusal would normally lead to a renewed sign-in, but with no kept account the client
  // stops there and reports that instead.
  EXPECT_EQ(b.share.download(7).error().message(), "no GDTF Share account is signed in on this bench");
}

}  // namespace client_test
}  // namespace veltrix::knowledge::share
