// Which reported web addresses become links. The scheme, host and user
// columns of the first table agree with Python's urllib.parse.urlsplit on the
// same inputs (scheme, hostname, username/password); the length limit and
// the strictness of the second table are this reader's own.
#include <gtest/gtest.h>

#include "veltrix/client/records/fixture_link.hpp"

namespace veltrix::client {
namespace fixture_link_test {

// Both tests feed tables of reported addresses through one checker, which compares the whole
// optional result and not just whether there is one. An absent link means the address is refused.
// An accepted address can come back changed, since scheme and host are lowercased while the path
// keeps its case, so each row spells out the expected text.
struct Case {
  std::string reported;
  std::optional<std::string> link;
};

void check(const std::vector<Case>& cases) {
  for (const auto& c : cases) {
    // The trace cuts the address at 60 bytes and adds its size, which is what tells the 512-byte
    // row from the 513-byte one, as both start alike.
    SCOPED_TRACE(c.reported.substr(0, 60) + " (" + std::to_string(c.reported.size()) + " bytes)");
    EXPECT_EQ(fixture_link(c.reported), c.link);
  }
}

TEST(FixtureLink, HttpsWithAHostAndNoUserAtMost512Bytes) {
  // The prefix is 20 bytes long, so 492 letters fill the address up to the limit. Changing the
  // prefix means changing the 20.
  const std::string at_limit = "https://example.com/" + std::string(kFixtureLinkMaxBytes - 20, 'a');
  // The length above follows the constant, so this line is what pins the limit itself to 512.
  ASSERT_EQ(at_limit.size(), 512u);
  // A user part is refused even when it is empty, as in a bare @ before the host. The last two
  // rows sit on either side of the limit: 512 bytes pass and 513 do not.
  check({
      {"https://www.example.com/fixtures/aura?id=4#manual", "https://www.example.com/fixtures/aura?id=4#manual"},
      {"HTTPS://Example.COM/Path", "https://example.com/Path"},
      {"https://example.com", "https://example.com"},
      {"https://[::1]:8443/x", "https://[::1]:8443/x"},
      {"http://example.com/", std::nullopt},
      {"https:///path", std::nullopt},
      {"https:example.com", std::nullopt},
      {"//example.com/x", std::nullopt},
      {"https://user@example.com/", std::nullopt},
      {"https://user:pw@example.com/", std::nullopt},
      {"https://:pw@example.com/", std::nullopt},
      {"https://@example.com/", std::nullopt},
      {at_limit, at_limit},
      {at_limit + "a", std::nullopt},
  });
}

TEST(FixtureLink, RefusesWhatRfc3986DoesNotAllow) {
  // The last three rows are accepted and mark where strictness ends: an empty port after the
  // colon, an IPv6 host ending in IPv4 form, and ? or / inside query and fragment. A percent sign
  // needs two hex digits, so %41 passes while %4 and %zz fail. In the non-ASCII row the escape
  // \xA4 ends only because m is not a hex digit; a letter from a to f there would be read into it.
  check({
      {"", std::nullopt},
      {"javascript:alert(1)", std::nullopt},
      {"file:///etc/passwd", std::nullopt},
      {"ftp://example.com/", std::nullopt},
      {"1https://example.com/", std::nullopt},
      {" https://example.com/", std::nullopt},
      {"https://exa mple.com/", std::nullopt},
      {"https://example.com/a b", std::nullopt},
      {"https://example.com/a\nb", std::nullopt},
      {"https://ex\xC3\xA4mple.com/", std::nullopt},
      {"https://example.com\\@evil.example/", std::nullopt},
      {"https://example.com/\"onmouseover", std::nullopt},
      {"https://example.com/%zz", std::nullopt},
      {"https://example.com/%4", std::nullopt},
      {"https://example.com:80a/", std::nullopt},
      {"https://[::g]/", std::nullopt},
      {"https://[1:2:3:4:5:6:7:8:9]/", std::nullopt},
      {"https://[::1/", std::nullopt},
      {"https://:443/", std::nullopt},
      {"https://example.com/%41?q=a/b?c#frag/x?y", "https://example.com/%41?q=a/b?c#frag/x?y"},
      {"https://example.com:/", "https://example.com:/"},
      {"https://[2001:db8::192.0.2.1]/", "https://[2001:db8::192.0.2.1]/"},
  });
}

}  // namespace fixture_link_test
}  // namespace veltrix::client
