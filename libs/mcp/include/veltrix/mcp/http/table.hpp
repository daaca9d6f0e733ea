#pragma once
// The connection table: every open connection of one server in order of
// admission. `admit` bounds the connections per peer address (loopback
// excepted) and in all, making room by evicting the oldest connections that
// no request has yet passed the gate on; authorised ones are never evicted.
// Not locked itself: the server holds its own mutex around every call.

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "veltrix/mcp/http/gate.hpp"

namespace veltrix::mcp::http {

// The receiving end of one entry's eviction signal: fires once when a later
// admission evicts the entry.
class Eviction {
 public:
  bool fired() const;
  // Runs `handler` when the signal fires (at once when it has fired already).
  void on_fire(std::function<void()> handler);
  void fire();

 private:
  mutable std::mutex mutex_;
  bool fired_ = false;
  std::function<void()> handler_;
};

struct Permit {
  std::uint64_t id = 0;
  std::shared_ptr<Eviction> eviction;
};

class Table {
 public:
  std::optional<Permit> admit(std::shared_ptr<Conn> conn, std::size_t max_connections,
                              std::size_t max_per_peer);
  // Removes the entry with this number, if it is still there.
  void remove(std::uint64_t id);

  std::size_t size() const { return entries_.size(); }
  // Whether it holds `max_connections` entries or more, all authorised.
  bool full_of_authorised(std::size_t max_connections) const;

 private:
  struct Entry {
    std::shared_ptr<Conn> conn;
    std::uint64_t id;
    std::shared_ptr<Eviction> eviction;
  };
  // Evicts the oldest unauthorised entry that `matches`; false when none.
  template <class Match>
  bool evict_oldest(Match matches);

  std::vector<Entry> entries_;
  std::uint64_t next_id_ = 0;
};

}  // namespace veltrix::mcp::http
