/*
 * Turns a reported text into a normalised https link, or into nothing when a part breaks the URI
 * grammar. fixture_link cuts the text into scheme, authority, path, query and fragment, all views
 * into the input, and checks them with the character and address helpers. The link is then put
 * together again with scheme and host in lower case and the other parts unchanged. Nothing is
 * decoded or repaired: one character out of place rejects the whole text.
 */
#include "veltrix/client/records/fixture_link.hpp"

#include <algorithm>
#include <cctype>

namespace veltrix::client {

namespace {

// These tests use fixed ASCII ranges, so unlike std::isalpha they do not depend on the C locale.
bool is_alpha(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_hex(char c) { return is_digit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }
bool is_unreserved(char c) { return is_alpha(c) || is_digit(c) || c == '-' || c == '.' || c == '_' || c == '~'; }
bool is_sub_delim(char c) { return std::string_view("!$&'()*+,;=").find(c) != std::string_view::npos; }

std::string lower(std::string_view text) {
  std::string out(text);
  // The unsigned char parameter matters: std::tolower is undefined for negative values other than
  // EOF, which a plain char above 0x7F can give.
  std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}

// Whether every character of `text` is unreserved, a sub-delimiter, one of
// `extra`, or part of a well-formed percent escape.
bool only_allowed(std::string_view text, std::string_view extra) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '%') {
      // An escape needs two more characters: for a text of just "%4", i + 2 equals size() and the
      // text fails.
      if (i + 2 >= text.size()) return false;
      if (!is_hex(text[i + 1]) || !is_hex(text[i + 2])) return false;
      i += 2;
    } else if (!is_unreserved(c) && !is_sub_delim(c) && extra.find(c) == std::string_view::npos) {
      return false;
    }
  }
  return true;
}

bool is_ipv4(std::string_view text) {
  int parts = 0;
  std::size_t start = 0;
  while (true) {
    const std::size_t dot = text.find('.', start);
    const std::string_view part = text.substr(start, dot == std::string_view::npos ? text.npos : dot - start);
    // Checking for one to three digits here also keeps std::stoi below from throwing.
    if (part.empty() || part.size() > 3 || !std::all_of(part.begin(), part.end(), is_digit)) return false;
    if (part.size() > 1 && part[0] == '0') return false;
    if (std::stoi(std::string(part)) > 255) return false;
    ++parts;
    if (dot == std::string_view::npos) break;
    start = dot + 1;
  }
  return parts == 4;
}

// Groups of one to four hexadecimal digits separated by ':', counted; an
// IPv4 address may stand in the last place (as two groups). Fails on
// anything else.
std::optional<int> ipv6_groups(std::string_view text, bool may_end_in_ipv4) {
  if (text.empty()) return 0;
  int groups = 0;
  std::size_t start = 0;
  while (true) {
    const std::size_t colon = text.find(':', start);
    const std::string_view group = text.substr(start, colon == std::string_view::npos ? text.npos : colon - start);
    if (colon == std::string_view::npos && may_end_in_ipv4 && group.find('.') != std::string_view::npos) {
      if (!is_ipv4(group)) return std::nullopt;
      return groups + 2;
    }
    // The test for an empty group rejects a stray colon at either end, as in "1:".
    if (group.empty() || group.size() > 4 || !std::all_of(group.begin(), group.end(), is_hex)) return std::nullopt;
    ++groups;
    if (colon == std::string_view::npos) return groups;
    start = colon + 1;
  }
}

bool is_ipv6(std::string_view text) {
  const std::size_t gap = text.find("::");
  if (gap == std::string_view::npos) {
    const auto groups = ipv6_groups(text, true);
    return groups && *groups == 8;
  }
  // Searching from gap + 1 also catches ":::", where a second pair overlaps the first.
  if (text.find("::", gap + 1) != std::string_view::npos) return false;
  const auto before = ipv6_groups(text.substr(0, gap), false);
  const auto after = ipv6_groups(text.substr(gap + 2), true);
  // The gap stands for at least one group, so at most 7 of the 8 may be written out: "2001:db8::1"
  // gives 2 + 1 = 3, and "::" alone gives 0.
  return before && after && *before + *after <= 7;
}

// IP-literal: "[" IPv6address or IPvFuture "]", without the brackets.
bool is_ip_literal(std::string_view inner) {
  if (!inner.empty() && (inner[0] == 'v' || inner[0] == 'V')) {
    const std::size_t dot = inner.find('.');
    // A dot below index 2 means no version digit after the 'v'; the last test means nothing
    // follows the dot.
    if (dot == std::string_view::npos || dot < 2 || dot + 1 >= inner.size()) return false;
    const std::string_view version = inner.substr(1, dot - 1);
    const std::string_view rest = inner.substr(dot + 1);
    return std::all_of(version.begin(), version.end(), is_hex) &&
           std::all_of(rest.begin(), rest.end(), [](char c) { return is_unreserved(c) || is_sub_delim(c) || c == ':'; });
  }
  return is_ipv6(inner);
}

}  // namespace

std::optional<std::string> fixture_link(std::string_view reported) {
  if (reported.size() > kFixtureLinkMaxBytes) return std::nullopt;

  // scheme ":" "//" authority path-abempty [ "?" query ] [ "#" fragment ]
  const std::size_t colon = reported.find(':');
  if (colon == std::string_view::npos || colon == 0) return std::nullopt;
  const std::string_view scheme = reported.substr(0, colon);
  if (!is_alpha(scheme[0]) ||
      !std::all_of(scheme.begin(), scheme.end(),
                   [](char c) { return is_alpha(c) || is_digit(c) || c == '+' || c == '-' || c == '.'; }))
    return std::nullopt;
  if (lower(scheme) != "https") return std::nullopt;

  std::string_view rest = reported.substr(colon + 1);
  if (rest.substr(0, 2) != "//") return std::nullopt;  // no authority, so no host
  rest.remove_prefix(2);

  const std::size_t authority_end = rest.find_first_of("/?#");
  const std::string_view authority = rest.substr(0, authority_end);
  rest = authority_end == std::string_view::npos ? std::string_view() : rest.substr(authority_end);

  // The fragment comes off before the query is looked for, because a '?' after the '#' belongs to
  // the fragment: "/a#b?c" has no query.
  const std::size_t fragment_at = rest.find('#');
  std::optional<std::string_view> fragment;
  if (fragment_at != std::string_view::npos) {
    fragment = rest.substr(fragment_at + 1);
    rest = rest.substr(0, fragment_at);
  }
  const std::size_t query_at = rest.find('?');
  std::optional<std::string_view> query;
  if (query_at != std::string_view::npos) {
    query = rest.substr(query_at + 1);
    rest = rest.substr(0, query_at);
  }
  const std::string_view path = rest;

  if (authority.find('@') != std::string_view::npos) return std::nullopt;  // user information

  std::string_view host;
  std::string_view port;
  bool has_port = false;
  // A bracketed host is handled apart, since an IPv6 address has colons of its own and the first
  // would otherwise be taken for the start of the port.
  if (!authority.empty() && authority[0] == '[') {
    const std::size_t close = authority.find(']');
    if (close == std::string_view::npos || !is_ip_literal(authority.substr(1, close - 1))) return std::nullopt;
    host = authority.substr(0, close + 1);
    const std::string_view after = authority.substr(close + 1);
    if (!after.empty()) {
      if (after[0] != ':') return std::nullopt;
      has_port = true;
      port = after.substr(1);
    }
  } else {
    const std::size_t port_at = authority.find(':');
    host = authority.substr(0, port_at);
    if (port_at != std::string_view::npos) {
      has_port = true;
      port = authority.substr(port_at + 1);
    }
    if (!only_allowed(host, "")) return std::nullopt;
  }
  if (host.empty()) return std::nullopt;
  // An empty port passes, as all_of holds for an empty view; has_port then keeps the bare colon in
  // the result.
  if (!std::all_of(port.begin(), port.end(), is_digit)) return std::nullopt;
  if (!only_allowed(path, ":@/")) return std::nullopt;
  if (query && !only_allowed(*query, ":@/?")) return std::nullopt;
  if (fragment && !only_allowed(*fragment, ":@/?")) return std::nullopt;

  std::string link = "https://" + lower(host);
  if (has_port) link += ":" + std::string(port);
  link += path;
  if (query) link += "?" + std::string(*query);
  if (fragment) link += "#" + std::string(*fragment);
  return link;
}

}  // namespace veltrix::client
