/*
 * Checks the cleaning that takes secrets, control characters and the home folder out of a text.
 * Each test passes the home folder in, so the result doesn't depend on the environment. The table
 * pairs inputs with exact outputs, near misses included, to show that ordinary text is left alone.
 */
#include "veltrix/state/applog/redact.hpp"

#include <gtest/gtest.h>

namespace veltrix::state::applog {
namespace redact_test {

TEST(Redact, CleansSecretsControlsAndTheHomeFolder) {
  struct Case {
    std::string_view in;
    std::string_view out;
  };
  // A key may end a longer word, so mytoken= is cleaned, while the header names and bearer must
  // start one: x-cookie and xbearer stay. A quoted value runs past an escaped quote to the closing
  // one; without a closing quote it takes everything to the end, newline included. A key with no
  // value after it is left as it is.
  const Case cases[] = {
      {"", ""},
      {"nothing to hide", "nothing to hide"},
      // the home folder as a whole path component only
      {"/home/tech/x", "~/x"},
      {"see /home/tech", "see ~"},
      {"/home/techie/x", "/home/techie/x"},
      {"a/home/tech/x", "a/home/tech/x"},
      {"/home/tech/home/tech", "~~"},  // directly after another: no character before
      {"/home/tech:/home/tech", "~:~"},
      {"é/home/tech", "é/home/tech"},  // a Unicode letter before it
      // control characters
      {"a\rb", "a\\rb"},
      {"\x1b[1mbold", "\\u{1b}[1mbold"},
      {"del\x7f and next line\xc2\x85", "del\\u{7f} and next line\\u{85}"},
      {"tab\tstays", "tab\tstays"},
      // credentials in addresses
      {"https://user:pw@host/path", "https://[redacted]@host/path"},
      {"postgres://a@b@db:5432 x", "postgres://[redacted]@db:5432 x"},
      {"https://host/a@b", "https://host/a@b"},
      // header values to the end of the line
      {"Authorization: Bearer abcdefghijkl\n", "Authorization: [redacted]\n"},
      {"set-cookie: a=b; c=d", "set-cookie: [redacted]"},
      {"x-cookie: a", "x-cookie: a"},
      {"proxy-authorization: basic abc", "proxy-authorization: [redacted]"},
      {"\"Cookie\" = \"id=1\"", "\"Cookie\" = \"[redacted]"},
      {"authorization:\n", "authorization:\n"},
      // bearer tokens of eight characters or more
      {"sent Bearer abcdefgh now", "sent Bearer [redacted] now"},
      {"sent bearer\t\tab+/=_~.-9 now", "sent bearer\t\t[redacted] now"},
      {"sent Bearer abcdefg now", "sent Bearer abcdefg now"},
      {"xbearer abcdefghijk", "xbearer abcdefghijk"},
      // values after keys
      {"GET /?token=abc123&x=1", "GET /?token=[redacted]&x=1"},
      {"{\"password\":\"a\\\"b\",\"user\":\"u\"}", "{\"password\":\"[redacted]\",\"user\":\"u\"}"},
      {"PASSWORD = 'se cret' rest", "PASSWORD = '[redacted]' rest"},
      {"mytoken=abc def", "mytoken=[redacted] def"},
      {"passwd: x, secret=y; api_key=z}", "passwd: [redacted], secret=[redacted]; api_key=[redacted]}"},
      {"apikey=\"open to the end\n", "apikey=\"[redacted]"},
      {"token:", "token:"},
      {"token: \n", "token: \n"},
      {"token is fine", "token is fine"},
      // every line on its own
      {"ok\nAuthorization: x\npassword=1\n", "ok\nAuthorization: [redacted]\npassword=[redacted]\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.in);
    // The home folder is given with a trailing slash, yet "see /home/tech" must still become "see
    // ~".
    EXPECT_EQ(redact_with_home(c.in, "/home/tech/"), c.out);
  }
}

// A home of / would turn every slash into ~, and an empty one would match everywhere, so neither
// is replaced.
TEST(Redact, HomeOfOneCharacterTakesNoPart) {
  EXPECT_EQ(redact_with_home("/x and /", "/"), "/x and /");
  EXPECT_EQ(redact_with_home("/x", ""), "/x");
}

// Each invalid byte becomes U+FFFD, three bytes in UTF-8. After token= that character is a value
// like any other and is redacted.
TEST(Redact, InvalidUtf8IsRepairedFirst) {
  EXPECT_EQ(redact_with_home("a\xff token=\xfe", "/h/t"), "a\xEF\xBF\xBD token=[redacted]");
}

}  // namespace redact_test
}  // namespace veltrix::state::applog
