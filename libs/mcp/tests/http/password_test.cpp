/*
 * Checks how a typed password is brought to one form, judged long enough and compared, and which
 * names a machine answers to. The password cases are tables of input and expected output, so a new
 * rule needs only a new row. The name cache is driven by hand: the test passes in both the clock
 * reading and the function that starts background work, so nothing sleeps and no thread runs.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <string>
#include <vector>

#include "veltrix/mcp/http/machine_names.hpp"
#include "veltrix/mcp/http/password.hpp"

namespace veltrix::mcp::http {
namespace password_test {

using namespace std::chrono_literals;

TEST(Password, NormalForm) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"ab-cd ef io l0", "ABCDEF1010"},
      {"Loo1-OIL0", "10010110"},
      {"1001-0110", "10010110"},
      {"ab cd", "ABCD"},
      {"\xC3\xA4x", "\xC3\xA4X"},  // ä stays as it is
      {"a\tb\xC2\xA0"
       "c\xE3\x80\x80"
       "d",
       "ABCD"},  // tab, no-break and ideographic space
      {"7K2M-ABCD-EFGH-JKMN-PQRS", "7K2MABCDEFGHJKMNPQRS"},
      {"", ""},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(normalise_password(in), out) << in;
}

TEST(Password, Usable) {
  // The second string is the expected error; empty means the password is accepted. Length counts
  // characters after separators are dropped.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"", "a password of only dashes and spaces is no password"},
      {"-- - --", "a password of only dashes and spaces is no password"},
      {"abcd-efgh-ijkl-mno",
       "a password needs at least 16 letters and digits, not counting dashes and spaces; this one "
       "has 15"},
      {"\xC3\xA4\xC3\xA4\xC3\xA4",  // three characters, six bytes
       "a password needs at least 16 letters and digits, not counting dashes and spaces; this one "
       "has 3"},
      {"abcd-efgh-ijkl-mnop", ""},
      {"!!!!-%%%%-....-,,,,", ""},  // punctuation counts
  };
  for (const auto& [in, error] : cases) {
    auto r = usable_password(in);
    EXPECT_EQ(r ? "" : r.error(), error) << in;
  }
}

TEST(Password, SameSecretNeedsEqualLengthAndBytes) {
  EXPECT_TRUE(same_secret("ABCD", "ABCD"));
  EXPECT_TRUE(same_secret("", ""));
  EXPECT_FALSE(same_secret("ABCD", "ABCE"));
  EXPECT_FALSE(same_secret("ABCD", "ABCDE"));
}

TEST(MachineNames, FromTheHostName) {
  using Names = std::vector<std::string>;
  // The closing dot goes and case is folded; the first label, the full name and the label with
  // .local follow in that order.
  EXPECT_EQ(names_from_host("Studio-Mac.lan."),
            (Names{"studio-mac", "studio-mac.lan", "studio-mac.local"}));
  // Without a domain, label and full name are the same, so it is listed once.
  EXPECT_EQ(names_from_host("bench"), (Names{"bench", "bench.local"}));
  EXPECT_EQ(names_from_host(std::nullopt), Names{});
}

TEST(MachineNames, CacheRefreshesInTheBackgroundAtMostOnceAt30Seconds) {
  int worked = 0;
  // Tasks are kept here unrun, so a refresh stays in progress until the test calls it.
  std::vector<std::function<void()>> started;
  NameCache cache([&] { return std::vector<std::string>{"n" + std::to_string(++worked)}; },
                  [&](std::function<void()> task) {
                    started.push_back(std::move(task));
                    return true;
                  });
  const auto t0 = NameCache::Clock::now();
  EXPECT_EQ(*cache.get(t0), std::vector<std::string>{"n1"});  // worked out on the caller's thread
  EXPECT_EQ(*cache.get(t0 + 29s), std::vector<std::string>{"n1"});
  EXPECT_TRUE(started.empty());
  EXPECT_EQ(*cache.get(t0 + 30s), std::vector<std::string>{"n1"});  // old list at once
  EXPECT_EQ(*cache.get(t0 + 31s), std::vector<std::string>{"n1"});
  // ASSERT, because front() on an empty vector is undefined.
  ASSERT_EQ(started.size(), 1u);  // no second refresh while one runs
  started.front()();
  EXPECT_EQ(*cache.get(t0 + 32s), std::vector<std::string>{"n2"});

  NameCache failing([] { return std::vector<std::string>{}; },
                    [](std::function<void()>) { return false; });
  EXPECT_TRUE(failing.get(t0)->empty());
  EXPECT_TRUE(failing.get(t0 + 60s)->empty());  // a refresh that cannot start keeps the list
}

}  // namespace password_test
}  // namespace veltrix::mcp::http
