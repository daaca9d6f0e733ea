/*
 * Decides whether an HTTP request may go on, and with which refusal if not. Gate::admit tests the
 * Origin, then the Host, then the bearer credential, and last whether the path is one kept for
 * local token holders; the first failure answers. What a connection has already passed is
 * remembered in its Conn, so that repeated requests skip the costlier checks until the Host, the
 * credential or the password changes. Strikes counts wrong credentials by peer address and makes
 * the peer wait longer as they add up. Password state and strikes have a mutex each, and admit
 * takes the password's while holding the strikes'.
 */
#include "veltrix/mcp/http/gate.hpp"

#include <algorithm>
#include <tuple>

#include "veltrix/mcp/http/machine_names.hpp"
#include "veltrix/mcp/http/password.hpp"

namespace veltrix::mcp::http {

namespace {

using namespace std::chrono_literals;

// How long after the last wrong password a series ends: the next wrong one then counts as the
// first, and records this old are the first to go when the table is full.
constexpr auto kSeriesEnds = std::chrono::seconds(900);

constexpr const char* kWebPage = "Veltrix does not answer web pages; connect an assistant instead.";
constexpr const char* kUnknownName =
    "This is not a name Veltrix answers to. Use the address the bench's Settings show.";
constexpr const char* kNeedsPassword =
    "Veltrix needs its password: send `Authorization: Bearer <password>`, with the password the "
    "bench's Settings show.";
constexpr const char* kNotStandalone =
    "These routes are for the veltrix-mcp Veltrix's own assistants start. Connect a client to /mcp "
    "instead.";

// The header's text, or none when it holds a byte outside printable ASCII
// other than the tab.
std::optional<std::string_view> printable(const std::optional<std::string>& value) {
  if (!value) return std::nullopt;
  for (unsigned char c : *value) {
    if ((c < 0x20 && c != '\t') || c > 0x7E) return std::nullopt;
  }
  return std::string_view(*value);
}

std::string_view trim(std::string_view s) {
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (!s.empty() && blank(s.front())) s.remove_prefix(1);
  while (!s.empty() && blank(s.back())) s.remove_suffix(1);
  return s;
}

// Whether a Host value is one RFC 9112 takes: a host (a name or an IPv4
// address of the characters RFC 3986 allows, or an address in brackets),
// then at most a colon and a port of up to 65535. Anything else is a bad
// request, whatever machine it seems to name.
bool well_formed_host(std::string_view value) {
  value = trim(value);
  std::string_view port;
  if (!value.empty() && value.front() == '[') {
    const auto close = value.find(']');
    // A bracket that is never closed, or "[]" with nothing inside.
    if (close == std::string_view::npos || close == 1) return false;
    for (const char c : value.substr(1, close - 1)) {
      const bool hex = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
      if (!hex && c != ':' && c != '.') return false;
    }
    const std::string_view rest = value.substr(close + 1);
    if (!rest.empty() && rest.front() != ':') return false;
    port = rest.empty() ? rest : rest.substr(1);
  } else {
    const auto colon = value.find(':');
    const std::string_view name = value.substr(0, colon);
    for (std::size_t i = 0; i < name.size(); ++i) {
      const char c = name[i];
      const bool unreserved = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                              (c >= '0' && c <= '9') || c == '-' || c == '.' || c == '_' || c == '~';
      const bool sub_delim = std::string_view("!$&'()*+,;=").find(c) != std::string_view::npos;
      if (c == '%') {
        const auto hex = [](char h) {
          return (h >= '0' && h <= '9') || (h >= 'a' && h <= 'f') || (h >= 'A' && h <= 'F');
        };
        // Both hex digits must lie inside the name: "a%4" has length 3 and i at 1, so i + 2
        // reaches the end and it is refused.
        if (i + 2 >= name.size() || !hex(name[i + 1]) || !hex(name[i + 2])) return false;
        i += 2;
      } else if (!unreserved && !sub_delim) {
        return false;
      }
    }
    // Splitting at the first colon leaves any further colon in the port, where the digit test
    // refuses it; an IPv6 address therefore needs brackets.
    port = colon == std::string_view::npos ? std::string_view() : value.substr(colon + 1);
  }
  // Five digits make at most 99999, so the sum below cannot overflow before it is compared with
  // 65535. An empty port passes as 0.
  if (port.size() > 5) return false;
  unsigned number = 0;
  for (const char c : port) {
    if (c < '0' || c > '9') return false;
    number = number * 10 + static_cast<unsigned>(c - '0');
  }
  return number <= 65535;
}

std::string lower_ascii(std::string_view s) {
  std::string out(s);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

std::optional<std::string> bearer(const std::optional<std::string>& header) {
  auto value = printable(header);
  if (!value) return std::nullopt;
  const auto text = trim(*value);
  const auto blank = text.find(' ');
  if (blank == std::string_view::npos || lower_ascii(text.substr(0, blank)) != "bearer") {
    return std::nullopt;
  }
  // Everything after the first blank is the credential, so a password with spaces inside survives.
  return std::string(text.substr(blank + 1));
}

std::uint64_t whole_seconds_up(rdm::Duration d) {
  // Rounds up, so that a client told to wait does not come back too early: 1.2 s gives 2, exactly
  // 1 s gives 1, and a single nanosecond still gives 1.
  const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(d).count();
  return static_cast<std::uint64_t>((ns + 999'999'999) / 1'000'000'000);
}

}  // namespace

// --- Strikes ---------------------------------------------------------------

IpAddress Strikes::key(const IpAddress& peer) {
  IpAddress k = peer;
  // Keeps the first 64 bits of an IPv6 address, so peers that differ in the lower half share one
  // record and changing that half does not start a new count.
  if (k.v6) std::fill(k.bytes.begin() + 8, k.bytes.end(), std::uint8_t{0});
  return k;
}

std::size_t Strikes::Hash::operator()(const IpAddress& ip) const {
  std::size_t h = ip.v6 ? 1469598103934665603ull : 7;
  for (auto b : ip.bytes) h = (h ^ b) * 1099511628211ull;
  return h;
}

std::optional<rdm::Duration> Strikes::held_off(const IpAddress& peer, rdm::Instant now) const {
  const auto it = map_.find(key(peer));
  if (it == map_.end() || it->second.count < 6) return std::nullopt;
  const std::uint32_t power = it->second.count - 6;
  // The sixth wrong password holds the peer off for 1 s, the seventh for 2 s, the eleventh for 32
  // s, and from the twelfth on it is 60 s. Testing the power first keeps a large count from
  // shifting out of range.
  const auto hold = std::chrono::seconds(power >= 6 ? 60 : std::min<std::int64_t>(60, 1ll << power));
  const auto until = it->second.last + hold;
  if (now < until) return until - now;
  return std::nullopt;
}

void Strikes::wrong(const IpAddress& peer, rdm::Instant now) {
  const IpAddress k = key(peer);
  if (!map_.contains(k) && map_.size() >= kMaxRecords) {
    // Room is made for a new peer by dropping every ended series; if none has ended, the record
    // with the oldest last strike goes, so the table stays within kMaxRecords.
    std::erase_if(map_, [&](const auto& entry) { return now - entry.second.last >= kSeriesEnds; });
    if (map_.size() >= kMaxRecords) {
      const auto oldest = std::min_element(map_.begin(), map_.end(), [](const auto& a, const auto& b) {
        return a.second.last < b.second.last;
      });
      map_.erase(oldest);
    }
  }
  // A new record starts at count 0 with last equal to now, so the elapsed time is zero and the
  // increment below brings it to 1.
  auto [it, inserted] = map_.try_emplace(k, Strike{now, 0});
  Strike& s = it->second;
  if (now - s.last >= kSeriesEnds) {
    s.count = 1;
  } else if (s.count < UINT32_MAX) {
    ++s.count;
  }
  s.last = now;
}

void Strikes::forgive(const IpAddress& peer) { map_.erase(key(peer)); }

std::uint32_t Strikes::count(const IpAddress& peer) const {
  const auto it = map_.find(key(peer));
  // The stored count, even if its series has ended by time: age matters in wrong(), not here.
  return it == map_.end() ? 0 : it->second.count;
}

// --- Admitted --------------------------------------------------------------

void Admitted::finish(Response& response) const {
  if (!proof) return;
  // A proof with a control character other than the tab, such as a line break, would break the
  // header apart, so the header is left out and the response goes without it.
  const bool clean = std::none_of(proof->begin(), proof->end(), [](unsigned char c) {
    return (c < 0x20 && c != '\t') || c == 0x7F;
  });
  if (clean) response.set_header("x-veltrix-proof", *proof);
}

// --- Gate ------------------------------------------------------------------

Gate::Gate(Settings settings, rdm::Clock& clock)
    : proof_(std::move(settings.proof)),
      loopback_(settings.loopback),
      line_(settings.line),
      clock_(clock),
      password_(std::move(settings.password)) {
  if (settings.token) token_ = normalise_password(*settings.token);
  if (password_) password_normal_ = normalise_password(*password_);
  // host_verdict lowers the incoming value before it looks here, so the list has to be in lower
  // case too.
  for (const auto& h : settings.hosts) hosts_.push_back(lower_ascii(h));
}

std::optional<std::string> Gate::password() const {
  std::lock_guard lock(password_mutex_);
  return password_;
}

void Gate::set_password(std::optional<std::string> password) {
  std::optional<std::string> normal;
  // Normalised before the lock is taken. The three fields then change together, and the new
  // generation makes the passes remembered by open connections stale. Without a password, judged
  // lets every credential through, and a missing one too.
  if (password) normal = normalise_password(*password);
  std::lock_guard lock(password_mutex_);
  password_ = std::move(password);
  password_normal_ = std::move(normal);
  ++password_generation_;
}

std::size_t Gate::strike_records() const {
  std::lock_guard lock(strikes_mutex_);
  return strikes_.size();
}

void Gate::fill_strikes(std::size_t count) {
  std::lock_guard lock(strikes_mutex_);
  const auto now = clock_.now();
  for (std::size_t i = 0; i < count; ++i) {
    strikes_.wrong(IpAddress::v4(10, static_cast<std::uint8_t>(i >> 16),
                                 static_cast<std::uint8_t>(i >> 8), static_cast<std::uint8_t>(i)),
                   now);
  }
}

std::pair<bool, bool> Gate::host_verdict(std::string_view host) const {
  const std::string value = lower_ascii(trim(host));
  const auto listed = [&](std::string_view v) {
    return std::find(hosts_.begin(), hosts_.end(), v) != hosts_.end();
  };
  // First in the pair is whether the host is allowed, second whether that verdict may be
  // remembered for the connection. The whole value is tried before the port is cut off, so a
  // listed entry can name a port.
  if (listed(value)) return {true, true};

  std::string name;
  if (!value.empty() && value.front() == '[') {
    const auto close = value.find(']');
    name = value.substr(1, close == std::string::npos ? std::string::npos : close - 1);
  } else if (const auto colon = value.rfind(':'); colon != std::string::npos &&
             std::all_of(value.begin() + static_cast<std::ptrdiff_t>(colon) + 1, value.end(),
                         [](char c) { return c >= '0' && c <= '9'; })) {
    name = value.substr(0, colon);
  } else {
    name = value;
  }
  if (listed(name)) return {true, true};

  if (auto ip = IpAddress::parse(name)) {
    // A mapped IPv4 address written as IPv6 is not a loopback address here.
    const bool mapped = !ip->v6 && name.find(':') != std::string::npos;
    if (ip->is_loopback() && !mapped) return {true, true};
    // A numeric address that is not loopback is taken unless the gate is set to loopback.
    return {!loopback_, true};
  }
  while (!name.empty() && name.back() == '.') name.pop_back();
  if (name == "localhost") return {true, true};
  if (loopback_) return {false, true};
  const auto names = machine_names();
  // Not lasting, because the list of machine names is refreshed over time; the connection has to
  // ask again with its next request.
  return {std::find(names->begin(), names->end(), name) != names->end(), false};
}

std::pair<bool, std::uint64_t> Gate::judged(const std::string* presented,
                                            bool token_may_count) const {
  std::optional<std::string> stored;
  std::uint64_t generation = 0;
  {
    std::lock_guard lock(password_mutex_);
    // Read under the same lock as the password, so a pass carries the generation it was judged
    // against. If the password changes right after, that pass no longer matches.
    generation = password_generation_;
    if (!password_normal_) return {true, generation};
    stored = password_normal_;
  }
  if (!presented) return {false, generation};
  const std::string given = normalise_password(*presented);
  const bool password_matches = same_secret(given, *stored);
  const bool token_matches = token_may_count && token_ && same_secret(given, *token_);
  return {password_matches || token_matches, generation};
}

bool Gate::authorised(const std::optional<std::string>& presented, bool token_may_count) const {
  return judged(presented ? &*presented : nullptr, token_may_count).first;
}

Admission Gate::admit(const RequestHead& request, Conn* conn) {
  if (request.has_origin) return Response::text(403, kWebPage);

  const auto host = printable(request.host);
  // The same Host on the same connection skips the checks. A missing or unprintable one is not
  // remembered and is judged as an empty name.
  if (!host || !conn || conn->passed_host != *host) {
    if (host && !well_formed_host(*host))
      return Response::text(400, "Bad Request: a Host field that is not a host and a port");
    const auto [allowed, lasting] = host_verdict(host ? *host : std::string_view());
    if (!allowed) return Response::text(403, kUnknownName);
    if (conn && host && lasting) conn->passed_host = std::string(*host);
  }

  const std::optional<std::string> presented = bearer(request.authorization);
  const bool loopback = conn && conn->ip.is_loopback();
  // The credential this connection passed with last time, sent again while
  // the password stays the same: judged as it was then (`again` holds
  // whether it was the token).
  std::optional<bool> again;
  if (conn && presented && conn->passed && same_secret(*presented, conn->passed->credential)) {
    std::lock_guard lock(password_mutex_);
    // A pass from before a password change is not reused; the credential is then judged afresh
    // below.
    if (conn->passed->generation == password_generation_) again = conn->passed->token;
  }
  const bool token_match =
      again ? *again
            : token_ && presented && loopback && same_secret(normalise_password(*presented), *token_);

  bool allowed;
  if (conn && presented) {
    const auto now = clock_.now();
    // Held from the hold-off test until the strike is counted, so guesses sent at once over
    // several connections are judged in turn and cannot all slip in before the first one counts.
    std::lock_guard lock(strikes_mutex_);
    // The token is exempt from the hold-off, so wrong passwords from other local programs do not
    // lock out its holder. A held-off peer returns before wrong() is reached, so trying again does
    // not lengthen its wait.
    if (!token_match) {
      if (auto left = strikes_.held_off(conn->ip, now)) {
        const std::string seconds = std::to_string(whole_seconds_up(*left));
        auto refusal = Response::text(429, "Too many wrong passwords from here: wait " + seconds +
                                               " s, then use the password the bench's Settings "
                                               "show.");
        refusal.set_header("retry-after", seconds);
        return refusal;
      }
    }
    if (again) {
      allowed = true;
    } else {
      std::uint64_t generation = 0;
      std::tie(allowed, generation) = judged(&*presented, loopback);
      if (allowed) conn->passed = Conn::Passed{*presented, generation, token_match};
    }
    if (allowed) {
      // A right credential clears the record of the whole key, which for IPv6 is the shared upper
      // half.
      strikes_.forgive(conn->ip);
    } else {
      strikes_.wrong(conn->ip, now);
    }
  } else {
    // With no credential there is nothing to count as a strike: the request passes if no password
    // is set, and otherwise gets the 401.
    allowed = authorised(presented, loopback);
  }
  if (!allowed) {
    auto refusal = Response::text(401, kNeedsPassword);
    refusal.set_header("www-authenticate", "Bearer realm=\"Veltrix\"");
    return refusal;
  }

  const std::string_view path = request.path.empty() ? std::string_view("/") : request.path;
  if (path.starts_with("/bench/")) {
    // Remote peers get 404, as if the routes did not exist, even with the right password; local
    // ones without the token are told why.
    if (!loopback) return Response::empty(404);
    if (!token_match) return Response::text(403, kNotStandalone);
  }
  if (conn) conn->authorised.store(true, std::memory_order_release);
  Admitted admitted;
  // The proof goes to token holders alone; a client let in by the password gets a response without
  // it.
  if (proof_ && token_match) admitted.proof = proof_;
  return admitted;
}

}  // namespace veltrix::mcp::http
