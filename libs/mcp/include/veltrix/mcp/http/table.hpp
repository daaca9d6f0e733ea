#pragma once
// The connection table: every open connection of one server in order of
// admission. `admit` bounds the connections per peer address (loopback
// excepted) and in all, making room by evicting the oldest connection that
// no request has yet passed the gate on; when every one has, the authorised
// connection whose request body has waited longest for its client's next
// bytes goes (an upload that stalled); failing that, the one that has
// waited longest between requests or inside a head (Conn::idle_since),
// which HTTP/1.1 lets a server close at any time. A connection with a request under way is never
// evicted; when every one has, the newcomer is refused. Not locked itself:
// the server holds its own mutex around every call.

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
  // How many wait between requests or inside a head: those that may give
  // way to a newcomer once no unauthorised or stalled one is left.
  std::size_t waiting_between_requests() const;
  // Whether it holds `max_connections` entries or more and none of them may
  // be evicted (all authorised, each with a request under way).
  bool full_of_kept(std::size_t max_connections) const;

 private:
  struct Entry {
    std::shared_ptr<Conn> conn;
    std::uint64_t id;
    std::shared_ptr<Eviction> eviction;
  };
  // Evicts the oldest unauthorised entry that `matches`, else the one that
  // `matches` whose body has waited longest, else the one idle longest
  // between requests; false when there is none of them.
  template <class Match>
  bool evict_oldest(Match matches);
  void evict(std::vector<Entry>::iterator it);

  std::vector<Entry> entries_;
  std::uint64_t next_id_ = 0;
};

}  // namespace veltrix::mcp::http
