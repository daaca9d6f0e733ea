#pragma once
// The check a web address that a unit reported (its manufacturer, product,
// firmware or metadata URL) must pass before the report offers it as a link.
// A unit's texts are untrusted: only an https address with a host and
// without user information is offered, and the caller opens exactly the text
// this gives, through the platform's URL opener, never a shell.
//
//   if (auto link = fixture_link(*extras.product_url)) open_url(*link);
//   else show_as_plain_text(*extras.product_url);

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace veltrix::client {

// Longest reported text that may still become a link, in bytes of UTF-8.
inline constexpr std::size_t kFixtureLinkMaxBytes = 512;

// The address rebuilt from its parts (scheme and host in lower case) when
// `reported` is an absolute RFC 3986 URI no longer than kFixtureLinkMaxBytes
// whose scheme is "https" (any letter case) and whose authority has a
// non-empty host and no user information. None for anything else: another
// scheme (http, file, javascript, ...), a relative reference, no host, a user
// name or password (even an empty one), characters RFC 3986 does not allow
// unencoded (spaces, controls, non-ASCII, quotes, backslashes), a bad
// percent escape, a port that is not digits or a malformed IP literal.
std::optional<std::string> fixture_link(std::string_view reported);

}  // namespace veltrix::client
