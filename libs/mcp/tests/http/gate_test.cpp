#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "veltrix/mcp/http/gate.hpp"
#include "veltrix/mcp/http/table.hpp"
#include "veltrix/testing/fake_clock.hpp"

namespace veltrix::mcp::http {
namespace gate_test {

using namespace std::chrono_literals;
using veltrix::testing::FakeClock;

const std::string kPassword = "abcd-efgh-jkmn-pqrs";
const std::string kToken = "7K2M-ABCD-EFGH-JKMN-PQRS";

IpAddress ip(const char* text) { return *IpAddress::parse(text); }

RequestHead head(std::string path, std::optional<std::string> auth,
                 std::optional<std::string> host = "127.0.0.1:5000") {
  return RequestHead{std::move(path), false, std::move(host), std::move(auth)};
}

unsigned status_of(const Admission& a) {
  return std::holds_alternative<Response>(a) ? std::get<Response>(a).status : 0;
}

struct GateFixture {
  FakeClock clock;
  Gate gate;
  explicit GateFixture(bool loopback = true, std::vector<std::string> hosts = {},
                       std::optional<std::string> password = kPassword)
      : gate(Gate::Settings{kToken, "PROOF-1", std::move(hosts), std::move(password), loopback, true},
             clock) {}
};

TEST(Gate, HostsOnLoopbackAndNetworkServers) {
  GateFixture local(true, {"bench.example:9000", "Other.Example"});
  GateFixture network(false);
  struct Case {
    const char* host;
    bool on_loopback, on_network;
  };
  const std::vector<Case> cases = {
      {"LOCALHOST.:8080", true, true},
      {"127.0.0.1:1234", true, true},
      {"127.5.6.7", true, true},
      {"[::1]:5000", true, true},
      {"192.168.1.20:8080", false, true},
      {"bench.example", false, false},
      {"::1", false, false},  // cut at its last ":"
      {"bench.example:9000", true, false},
      {"bench.example:9001", false, false},
      {"other.example:1", true, false},
      {" localhost ", true, true},
      {"", false, false},
      {"[::ffff:127.0.0.1]:80", false, true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(local.gate.host_allowed(c.host), c.on_loopback) << c.host;
    EXPECT_EQ(network.gate.host_allowed(c.host), c.on_network) << c.host;
  }
}

TEST(Gate, RefusalsInOrder) {
  GateFixture f;
  auto here = std::make_shared<Conn>(ip("127.0.0.1"));
  auto away = std::make_shared<Conn>(ip("192.168.1.7"));
  struct Case {
    const char* name;
    RequestHead request;
    std::shared_ptr<Conn> conn;
    unsigned status;  // 0: admitted
    bool proof = false;
  };
  RequestHead web = head("/mcp", "Bearer " + kPassword);
  web.has_origin = true;
  const std::vector<Case> cases = {
      {"web page", web, here, 403},
      {"no host", head("/mcp", "Bearer " + kPassword, std::nullopt), here, 403},
      {"host with a control byte", head("/mcp", "Bearer " + kPassword, "localhost\x01"), here, 403},
      // RFC 9112 §3.2: a Host that is no host and port is a bad request,
      // whatever machine it seems to name.
      {"port past 65535", head("/mcp", "Bearer " + kPassword, "127.0.0.1:99999"), here, 400},
      {"port of six digits", head("/mcp", "Bearer " + kPassword, "localhost:000080"), here, 400},
      {"bracket not closed", head("/mcp", "Bearer " + kPassword, "[::1"), here, 400},
      {"bracket not closed, a port", head("/mcp", "Bearer " + kPassword, "[::1:5000"), here, 400},
      {"after the bracket, no colon", head("/mcp", "Bearer " + kPassword, "[::1]5000"), here, 400},
      {"a port that is no number", head("/mcp", "Bearer " + kPassword, "localhost:http"), here, 400},
      {"two colons", head("/mcp", "Bearer " + kPassword, "localhost:80:80"), here, 400},
      {"a slash", head("/mcp", "Bearer " + kPassword, "localhost/x"), here, 400},
      {"a user part", head("/mcp", "Bearer " + kPassword, "me@localhost"), here, 400},
      {"port 65535", head("/mcp", "Bearer " + kPassword, "127.0.0.1:65535"), here, 0},
      {"an empty port", head("/mcp", "Bearer " + kPassword, "localhost:"), here, 0},
      {"brackets and a port", head("/mcp", "Bearer " + kPassword, "[::1]:8080"), here, 0},
      {"nothing presented", head("/mcp", std::nullopt), here, 401},
      {"Basic", head("/mcp", "Basic " + kPassword), here, 401},
      {"Bearer alone", head("/mcp", "Bearer"), here, 401},
      {"lower-case bearer, other grouping", head("/mcp", "bearer ABCDEFGHJKMNPQRS"), here, 0},
      {"password with the token's proof? no", head("/mcp", "Bearer " + kPassword), here, 0, false},
      {"token from here", head("/mcp", "Bearer " + kToken), here, 0, true},
      {"token from away", head("/mcp", "Bearer " + kToken), away, 401},
      {"bench from away", head("/bench/scan", "Bearer " + kPassword), away, 404},
      {"bench with the password", head("/bench/scan", "Bearer " + kPassword), here, 403},
      {"bench with the token", head("/bench/scan", "Bearer " + kToken), here, 0, true},
      {"benchmark is no bench path", head("/benchmark", "Bearer " + kPassword), away, 0},
      {"no conn counts as away", head("/bench/scan", "Bearer " + kToken), nullptr, 401},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto a = f.gate.admit(c.request, c.conn.get());
    EXPECT_EQ(status_of(a), c.status);
    if (c.status == 0) {
      Response r = Response::empty(200);
      std::get<Admitted>(a).finish(r);
      EXPECT_EQ(r.header("x-veltrix-proof") != nullptr, c.proof);
    }
  }
  auto refused = f.gate.admit(head("/mcp", std::nullopt), here.get());
  const auto& r = std::get<Response>(refused);
  EXPECT_EQ(*r.header("www-authenticate"), "Bearer realm=\"Veltrix\"");
  EXPECT_EQ(*r.header("content-type"), "text/plain; charset=utf-8");
  EXPECT_EQ(r.body,
            "Veltrix needs its password: send `Authorization: Bearer <password>`, with the password "
            "the bench's Settings show.");
}

TEST(Gate, HoldOffAfterSixWrongPasswords) {
  auto conn = std::make_shared<Conn>(ip("192.168.1.7"));
  auto wrong = head("/mcp", "Bearer wrong-wrong-wrong-wrong", "192.168.1.1");
  auto right = head("/mcp", "Bearer " + kPassword, "192.168.1.1");
  GateFixture net(false);
  auto& gate = net.gate;
  for (int i = 0; i < 6; ++i) EXPECT_EQ(status_of(gate.admit(wrong, conn.get())), 401u) << i;
  auto held = gate.admit(right, conn.get());
  ASSERT_EQ(status_of(held), 429u);
  EXPECT_EQ(*std::get<Response>(held).header("retry-after"), "1");
  EXPECT_EQ(std::get<Response>(held).body,
            "Too many wrong passwords from here: wait 1 s, then use the password the bench's "
            "Settings show.");
  EXPECT_FALSE(conn->authorised);
  // Nothing presented is never held off.
  EXPECT_EQ(status_of(gate.admit(head("/mcp", std::nullopt, "192.168.1.1"), conn.get())), 401u);

  net.clock.advance(1s);
  EXPECT_EQ(status_of(gate.admit(wrong, conn.get())), 401u);  // the seventh: 2 s
  auto seventh = gate.admit(right, conn.get());
  ASSERT_EQ(status_of(seventh), 429u);
  EXPECT_EQ(*std::get<Response>(seventh).header("retry-after"), "2");

  // The series 1, 2, 4 ... 60 s.
  FakeClock& clock = net.clock;
  auto other = std::make_shared<Conn>(ip("10.0.0.9"));
  for (int i = 0; i < 5; ++i) gate.admit(wrong, other.get());
  const std::vector<const char*> series = {"1", "2", "4", "8", "16", "32", "60", "60"};
  for (const char* s : series) {
    gate.admit(wrong, other.get());  // counted (the hold-off of the last one is over)
    auto a = gate.admit(wrong, other.get());
    ASSERT_EQ(status_of(a), 429u) << s;
    EXPECT_EQ(*std::get<Response>(a).header("retry-after"), s);
    clock.advance(61s);
  }
  // The right password after the hold-off ends the series.
  EXPECT_EQ(status_of(gate.admit(right, other.get())), 0u);
  gate.admit(wrong, other.get());
  for (int i = 0; i < 4; ++i) EXPECT_EQ(status_of(gate.admit(wrong, other.get())), 401u);
  EXPECT_EQ(status_of(gate.admit(wrong, other.get())), 401u);  // the sixth
  EXPECT_EQ(status_of(gate.admit(wrong, other.get())), 429u);
  // 900 s after the last wrong one, a wrong password counts 1 again.
  clock.advance(900s);
  EXPECT_EQ(status_of(gate.admit(wrong, other.get())), 401u);
  EXPECT_EQ(status_of(gate.admit(wrong, other.get())), 401u);
}

TEST(Gate, TokenFromHereIsNeverHeldOff) {
  GateFixture f;
  auto here = std::make_shared<Conn>(ip("127.0.0.1"));
  for (int i = 0; i < 8; ++i) f.gate.admit(head("/mcp", "Bearer nope"), here.get());
  EXPECT_EQ(status_of(f.gate.admit(head("/mcp", "Bearer " + kPassword), here.get())), 429u);
  EXPECT_EQ(status_of(f.gate.admit(head("/bench/scan", "Bearer " + kToken), here.get())), 0u);
}

// The requests of one connection after one has passed: the same credential
// passes again (the token with its proof, and only the token on the bench
// routes), a password change has every credential judged afresh, any other
// credential is judged as if none had passed, and a hold-off still comes
// first.
TEST(Gate, ACredentialThatPassedIsJudgedAfreshWhenThePasswordChanges) {
  GateFixture f;
  auto here = std::make_shared<Conn>(ip("127.0.0.1"));
  const std::string kOther = "wxyz-wxyz-wxyz-wxyz";
  struct Step {
    const char* name;
    std::optional<std::optional<std::string>> password_now;  // set before the request
    std::string credential;
    std::string path;
    unsigned status;  // 0: admitted
    bool proof = false;
  };
  const std::vector<Step> steps = {
      {"the password", {}, kPassword, "/mcp", 0},
      {"again", {}, kPassword, "/mcp", 0},
      {"again, once the password changed", kOther, kPassword, "/mcp", 401},
      {"the new one", {}, kOther, "/mcp", 0},
      {"the new one spelt otherwise", {}, "WXYZWXYZWXYZWXYZ", "/mcp", 0},
      {"that spelling, once the old one is back", kPassword, "WXYZWXYZWXYZWXYZ", "/mcp", 401},
      {"the token", {}, kToken, "/mcp", 0, true},
      {"the token again, on a bench route", {}, kToken, "/bench/scan", 0, true},
      {"the password on a bench route", {}, kPassword, "/bench/scan", 403},
      {"anything, with no password", std::optional<std::string>(), "anything", "/mcp", 0},
      {"anything again, with a password", kPassword, "anything", "/mcp", 401},
      {"the password after all that", {}, kPassword, "/mcp", 0},
  };
  for (const auto& s : steps) {
    SCOPED_TRACE(s.name);
    if (s.password_now) f.gate.set_password(*s.password_now);
    auto a = f.gate.admit(head(s.path, "Bearer " + s.credential), here.get());
    EXPECT_EQ(status_of(a), s.status);
    if (s.status == 0) {
      Response r = Response::empty(200);
      std::get<Admitted>(a).finish(r);
      EXPECT_EQ(r.header("x-veltrix-proof") != nullptr, s.proof);
    }
  }
  // Wrong passwords from another connection of the same peer hold this one
  // off too, whatever it passed with before; the token from here never is.
  auto neighbour = std::make_shared<Conn>(ip("127.0.0.1"));
  for (int i = 0; i < 6; ++i) f.gate.admit(head("/mcp", "Bearer nope"), neighbour.get());
  EXPECT_EQ(status_of(f.gate.admit(head("/mcp", "Bearer " + kPassword), here.get())), 429u);
  EXPECT_EQ(status_of(f.gate.admit(head("/mcp", "Bearer " + kToken), here.get())), 0u);
  // Nor does a Host that passed let another through on the same connection.
  auto named = std::make_shared<Conn>(ip("127.0.0.1"));
  for (const char* host : {"localhost:1", "evil.example", "localhost:1", "", "127.0.0.1"}) {
    const bool known = std::string_view(host).starts_with("l") || host[0] == '1';
    EXPECT_EQ(status_of(f.gate.admit(head("/mcp", "Bearer " + kToken, host), named.get())),
              known ? 0u : 403u)
        << host;
  }
}

TEST(Strikes, KeysAndPruning) {
  EXPECT_EQ(Strikes::key(ip("2001:db8:1:2:aaaa::1")), Strikes::key(ip("2001:db8:1:2:bbbb::2")));
  EXPECT_NE(Strikes::key(ip("2001:db8:1:3::1")), Strikes::key(ip("2001:db8:1:2::1")));
  EXPECT_EQ(Strikes::key(ip("::ffff:10.1.2.3")), ip("10.1.2.3"));

  FakeClock clock;
  Strikes s;
  const auto t0 = clock.now();
  for (std::uint32_t i = 0; i < Strikes::kMaxRecords; ++i) {
    s.wrong(IpAddress::v4(10, static_cast<std::uint8_t>(i >> 16), static_cast<std::uint8_t>(i >> 8),
                          static_cast<std::uint8_t>(i)),
            t0 + std::chrono::milliseconds(i));
  }
  EXPECT_EQ(s.size(), Strikes::kMaxRecords);
  s.wrong(ip("192.168.0.1"), t0 + 10s);  // the earliest goes
  EXPECT_EQ(s.size(), Strikes::kMaxRecords);
  EXPECT_EQ(s.count(IpAddress::v4(10, 0, 0, 0)), 0u);
  EXPECT_EQ(s.count(IpAddress::v4(10, 0, 0, 1)), 1u);
  s.wrong(ip("192.168.0.2"), t0 + 910s);  // every expired record goes
  EXPECT_EQ(s.size(), 1u);
}

TEST(Table, PerPeerAndOverallLimitsEvictTheOldestUnauthorised) {
  Table t;
  std::vector<std::shared_ptr<Conn>> conns;
  std::vector<Permit> permits;
  auto add = [&](const char* address) {
    conns.push_back(std::make_shared<Conn>(ip(address)));
    auto p = t.admit(conns.back(), 64, 16);
    if (p) permits.push_back(*p);
    return p.has_value();
  };
  for (int i = 0; i < 16; ++i) ASSERT_TRUE(add("192.168.1.7"));
  ASSERT_TRUE(add("192.168.1.7"));  // the seventeenth evicts the first
  EXPECT_TRUE(permits[0].eviction->fired());
  EXPECT_FALSE(permits[1].eviction->fired());
  EXPECT_EQ(t.size(), 16u);
  for (std::size_t i = 1; i < conns.size(); ++i) conns[i]->authorised = true;
  EXPECT_FALSE(add("192.168.1.7"));  // sixteen authorised: refused
  EXPECT_EQ(t.size(), 16u);
  // Another address of the same /64 counts on its own; loopback has no limit.
  for (int i = 0; i < 16; ++i) ASSERT_TRUE(add("192.168.1.8"));
  for (int i = 0; i < 32; ++i) ASSERT_TRUE(add("127.0.0.1"));
  EXPECT_EQ(t.size(), 64u);
  ASSERT_TRUE(add("127.0.0.1"));  // full: evicts the oldest unauthorised (the first of .8)
  EXPECT_EQ(t.size(), 64u);
  EXPECT_TRUE(permits[17].eviction->fired());
  for (auto& c : conns) c->authorised = true;
  EXPECT_TRUE(t.full_of_kept(64));
  EXPECT_FALSE(add("127.0.0.1"));  // loopback too, when all are authorised
  t.remove(permits[5].id);
  EXPECT_EQ(t.size(), 63u);
  EXPECT_FALSE(t.full_of_kept(64));
}

// With every connection authorised, the one inside a request body whose
// bytes stopped coming longest ago makes room, for a peer's limit as for the
// whole table; connections between requests stay.
TEST(Table, AStalledUploadMakesRoomWhenAllAreAuthorised) {
  Table t;
  std::vector<std::shared_ptr<Conn>> conns;
  std::vector<Permit> permits;
  auto add = [&](const char* address) {
    conns.push_back(std::make_shared<Conn>(ip(address)));
    auto p = t.admit(conns.back(), 4, 2);
    if (p) permits.push_back(*p);
    return p.has_value();
  };
  ASSERT_TRUE(add("192.168.1.7"));
  ASSERT_TRUE(add("192.168.1.7"));
  ASSERT_TRUE(add("127.0.0.1"));
  ASSERT_TRUE(add("127.0.0.1"));
  for (auto& c : conns) c->authorised = true;
  EXPECT_TRUE(t.full_of_kept(4));
  EXPECT_FALSE(add("127.0.0.1"));
  conns.pop_back();

  conns[3]->body_since = 300;
  conns[2]->body_since = 200;
  EXPECT_FALSE(t.full_of_kept(4));
  EXPECT_FALSE(add("192.168.1.7"));  // its peer's two are between requests
  conns.pop_back();
  conns[1]->body_since = 400;
  ASSERT_TRUE(add("192.168.1.7"));  // the peer's stalled one goes
  EXPECT_TRUE(permits[1].eviction->fired());
  conns.back()->authorised = true;
  ASSERT_TRUE(add("127.0.0.1"));  // the whole table's: stalled since 200
  EXPECT_TRUE(permits[2].eviction->fired());
  EXPECT_FALSE(permits[3].eviction->fired());
  EXPECT_EQ(t.size(), 4u);
}

// A table of 64 authorised connections, kept alive by their clients: one
// waiting between requests may be closed at any time, so a newcomer finds
// room, the connection idle longest giving way (after a stalled upload, for
// a peer's limit as for the whole table); when every one has a request
// under way, the newcomer is refused.
TEST(Table, AConnectionIdleBetweenRequestsGivesWayToANewcomer) {
  Table t;
  std::vector<std::shared_ptr<Conn>> conns;
  std::vector<Permit> permits;
  auto add = [&](const char* address) {
    conns.push_back(std::make_shared<Conn>(ip(address)));
    auto p = t.admit(conns.back(), 64, 16);
    if (!p) {
      conns.pop_back();
      return false;
    }
    permits.push_back(*p);
    conns.back()->authorised = true;  // its request passes the gate at once
    return true;
  };
  for (int i = 0; i < 60; ++i) ASSERT_TRUE(add("127.0.0.1"));
  for (int i = 0; i < 4; ++i) ASSERT_TRUE(add("192.168.1.7"));
  EXPECT_TRUE(t.full_of_kept(64));
  EXPECT_FALSE(add("127.0.0.1"));  // every one busy
  conns[10]->idle_since = 500;
  conns[20]->idle_since = 100;
  conns[30]->idle_since = 300;
  conns[40]->body_since = 900;  // inside a body that stalled: before any idle one
  EXPECT_FALSE(t.full_of_kept(64));
  const int want[] = {40, 20, 30, 10};
  for (const int gone : want) {
    SCOPED_TRACE(gone);
    ASSERT_TRUE(add("127.0.0.1"));
    EXPECT_TRUE(permits[gone].eviction->fired());
    EXPECT_EQ(t.size(), 64u);
  }
  EXPECT_EQ(std::count_if(permits.begin(), permits.end(), [](const Permit& p) { return p.eviction->fired(); }), 4);
  EXPECT_FALSE(add("127.0.0.1"));
  EXPECT_FALSE(add("192.168.1.7"));

  // A peer at its own limit: its idle one gives way, not another peer's.
  Table peer;
  std::vector<std::shared_ptr<Conn>> held;
  std::vector<Permit> peer_permits;
  for (const char* address : {"127.0.0.1", "192.168.1.7", "192.168.1.7"}) {
    held.push_back(std::make_shared<Conn>(ip(address)));
    peer_permits.push_back(*peer.admit(held.back(), 64, 2));
    held.back()->authorised = true;
  }
  held[0]->idle_since = 100;
  held[2]->idle_since = 200;
  held.push_back(std::make_shared<Conn>(ip("192.168.1.7")));
  ASSERT_TRUE(peer.admit(held.back(), 64, 2));
  EXPECT_FALSE(peer_permits[0].eviction->fired());
  EXPECT_TRUE(peer_permits[2].eviction->fired());
}

}  // namespace gate_test
}  // namespace veltrix::mcp::http
