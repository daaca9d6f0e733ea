#pragma once
// The request gate: every request the assistant server routes passes `admit`
// first. In this order it turns away requests sent by web pages (an "origin"
// header), requests addressed to a name the bench does not answer to (Host),
// clients held off after a series of wrong passwords, requests without the
// right password, and requests for the hidden "/bench/" routes that do not
// come from this machine with the running-server token. A request that passes
// marks its connection as authorised; one admitted by the token gets the
// running-server proof on its answer. Refusals are never logged.
//
// Passwords and the token are compared in their normal form (password.hpp):
// lengths openly, bytes in constant time. Locks: `strikes` is always taken
// before `password`, never the other way round.

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <variant>
#include <vector>

#include "veltrix/mcp/http/address.hpp"
#include "veltrix/mcp/http/response.hpp"
#include "veltrix/rdm/clock.hpp"

namespace veltrix::mcp::http {

// One accepted connection, shared by its table entry, its connection and
// every request on it.
struct Conn {
  explicit Conn(IpAddress peer) : ip(peer) {}
  IpAddress ip;
  std::atomic<bool> authorised{false};  // set once a request passes the gate
  // While the connection reads the body of a request the gate let through:
  // when bytes of it last came (the steady clock's ticks), else 0. Such a
  // connection waits on its client, and may be let go when the table is
  // full (Table::admit).
  std::atomic<std::int64_t> body_since{0};

  bool reading_body() const { return body_since.load(std::memory_order_acquire) != 0; }
  // While the connection waits between requests, or for the rest of a
  // request's head: since when that wait began (the steady clock's ticks),
  // else 0. HTTP/1.1 lets a server close a connection between requests at
  // any time, and its client opens another when it has something to ask; a
  // head that has not come whole is no request under way either. The one
  // waiting longest gives way when the table is full (Table::admit).
  std::atomic<std::int64_t> idle_since{0};

  // What the gate remembers of the last password a request of this
  // connection passed with (its requests are judged one at a time, on the
  // connection's thread): the credential as sent, the password's generation
  // it was checked against, and whether it was the running-server token. A
  // later request that sends the same credential, compared in constant
  // time, while the password stays the same, passes without the credential
  // being put in its normal form and checked again.
  struct Passed {
    std::string credential;
    std::uint64_t generation = 0;
    bool token = false;
  };
  std::optional<Passed> passed;
  // The Host value a request of this connection was last let through with,
  // when that verdict cannot change while the server runs (it did not hang
  // on the machine's own names, which are looked up afresh).
  std::optional<std::string> passed_host;
};

// Raised once a protocol request's exchange is over or abandoned (the client
// went); the tool handlers read it to learn that nobody waits any more.
struct HangUp {
  std::atomic<bool> gone{false};
};

// Wrong-password bookkeeping per peer key: an IPv4 address, or the /64
// network of an IPv6 one. At most 4096 records.
class Strikes {
 public:
  static constexpr std::size_t kMaxRecords = 4096;

  // The hold-off left for this peer's key, or none.
  std::optional<rdm::Duration> held_off(const IpAddress& peer, rdm::Instant now) const;
  // Counts one wrong password.
  void wrong(const IpAddress& peer, rdm::Instant now);
  // A right password ends the series.
  void forgive(const IpAddress& peer);

  std::size_t size() const { return map_.size(); }
  // The count of the series of this peer's key (0 without a record).
  std::uint32_t count(const IpAddress& peer) const;

  static IpAddress key(const IpAddress& peer);

 private:
  struct Strike {
    rdm::Instant last;
    std::uint32_t count = 0;
  };
  struct Hash {
    std::size_t operator()(const IpAddress& ip) const;
  };
  std::unordered_map<IpAddress, Strike, Hash> map_;
};

// What the gate reads of a request. A header that was not sent is none; of
// a repeated header the first value counts.
struct RequestHead {
  std::string path;  // the path of the target, without the query
  bool has_origin = false;
  std::optional<std::string> host;
  std::optional<std::string> authorization;
};

// A request let through: the proof to put on its answer, if any.
struct Admitted {
  std::optional<std::string> proof;
  // Puts the proof on the answer (replacing what the route set).
  void finish(Response& response) const;
};

using Admission = std::variant<Response, Admitted>;

class Gate {
 public:
  struct Settings {
    std::optional<std::string> token;  // the running-server token, as generated
    std::optional<std::string> proof;
    std::vector<std::string> hosts;  // further accepted Host values
    std::optional<std::string> password;
    bool loopback = true;  // the server listens on a loopback address
    bool line = false;     // the server serves a line
  };

  // `clock` gives the instants of the hold-off and must outlive the gate.
  Gate(Settings settings, rdm::Clock& clock);

  // The gate's verdict on one request of `conn` (null: counts as not loopback).
  Admission admit(const RequestHead& request, Conn* conn);

  bool host_allowed(std::string_view host) const { return host_verdict(host).first; }
  bool authorised(const std::optional<std::string>& presented, bool token_may_count) const;

  std::optional<std::string> password() const;
  void set_password(std::optional<std::string> password);
  bool loopback() const { return loopback_; }
  bool line() const { return line_; }

  // The strikes, for inspection.
  std::size_t strike_records() const;
  // Fills the strike map with `count` records of other peers (benchmarks).
  void fill_strikes(std::size_t count);

 private:
  std::optional<std::string> token_;  // normal form
  std::optional<std::string> proof_;
  std::vector<std::string> hosts_;
  bool loopback_;
  bool line_;
  rdm::Clock& clock_;
  mutable std::mutex strikes_mutex_;
  Strikes strikes_;
  // Whether `host` is a name the bench answers to, and whether that verdict
  // lasts (false where it rests on the machine's names, which can change).
  std::pair<bool, bool> host_verdict(std::string_view host) const;
  // Whether `presented` is the password (or, where it may count, the
  // token), and the password's generation it was judged against.
  std::pair<bool, std::uint64_t> judged(const std::string* presented, bool token_may_count) const;

  mutable std::mutex password_mutex_;
  std::optional<std::string> password_;
  std::optional<std::string> password_normal_;  // password_ in its normal form
  std::uint64_t password_generation_ = 1;       // raised by every set_password
};

}  // namespace veltrix::mcp::http
