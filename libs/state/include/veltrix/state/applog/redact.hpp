#pragma once
// redact: the secret-cleaning of every text that reaches the application
// log, a panic record or a problem report.
//
// Each line is cleaned on its own: control characters but tab and line feed
// escaped ("\r", "\u{1b}"); the home folder written "~" where it stands as a
// whole path component; the user and password of an address ("x://user:pw@host")
// replaced; the value of a Set-Cookie, Cookie, Authorization or
// Proxy-Authorization header replaced up to the end of the line; bearer tokens
// of eight or more characters replaced; and the value after password, passwd,
// token, secret, api_key or apikey followed by ":" or "=" replaced (a quoted
// value up to its closing quote). Every replacement is "[redacted]"; keys
// match in any letter case. Text that is not valid UTF-8 is repaired first.

#include <string>
#include <string_view>

namespace veltrix::state::applog {

// Cleans with the home folder from the environment variable HOME.
std::string redact(std::string_view text);

// Cleans with `home` as the home folder (trailing "/" and "\" are dropped;
// a folder of one character or none takes no part).
std::string redact_with_home(std::string_view text, std::string_view home);

}  // namespace veltrix::state::applog
