/*
 * Keeps the admitted connections in a list and picks which one gives way when a newcomer finds a
 * limit reached. Admission checks the peer's count, then the whole table, and is refused when a
 * reached limit has no entry to give up. A dropped entry's owner hears of it through its one-shot
 * Eviction. The list takes no lock here, while the marks on each connection are atomics.
 */
#include "veltrix/mcp/http/table.hpp"

#include <algorithm>

namespace veltrix::mcp::http {

bool Eviction::fired() const {
  std::lock_guard lock(mutex_);
  return fired_;
}

// A handler that comes after the firing runs at once on the caller's thread, so an eviction that
// falls before this call is not lost.
void Eviction::on_fire(std::function<void()> handler) {
  {
    std::lock_guard lock(mutex_);
    if (!fired_) {
      handler_ = std::move(handler);
      return;
    }
  }
  handler();
}

// The handler is moved out and called after the lock is released, so it may call `fired` without
// deadlock; a second call returns early.
void Eviction::fire() {
  std::function<void()> handler;
  {
    std::lock_guard lock(mutex_);
    if (fired_) return;
    fired_ = true;
    handler = std::move(handler_);
  }
  if (handler) handler();
}

void Table::evict(std::vector<Entry>::iterator it) {
  // Taken out first, since the erase destroys the entry that holds it.
  auto eviction = std::move(it->eviction);
  entries_.erase(it);
  eviction->fire();
}

template <class Match>
bool Table::evict_oldest(Match matches) {
  const auto unauthorised = std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) {
    return matches(e) && !e.conn->authorised.load(std::memory_order_acquire);
  });
  if (unauthorised != entries_.end()) {
    evict(unauthorised);
    return true;
  }
  auto stalled = entries_.end();
  std::int64_t since = 0;
  for (auto it = entries_.begin(); it != entries_.end(); ++it) {
    const std::int64_t at = it->conn->body_since.load(std::memory_order_acquire);
    if (at != 0 && matches(*it) && (stalled == entries_.end() || at < since)) {
      stalled = it;
      since = at;
    }
  }
  if (stalled != entries_.end()) {
    evict(stalled);
    return true;
  }
  auto idle = entries_.end();
  for (auto it = entries_.begin(); it != entries_.end(); ++it) {
    const std::int64_t at = it->conn->idle_since.load(std::memory_order_acquire);
    // `since` may still hold a time from the body pass; the test for `end()` makes the first match
    // overwrite it.
    if (at != 0 && matches(*it) && (idle == entries_.end() || at < since)) {
      idle = it;
      since = at;
    }
  }
  if (idle == entries_.end()) return false;
  evict(idle);
  return true;
}

std::optional<Permit> Table::admit(std::shared_ptr<Conn> conn, std::size_t max_connections,
                                   std::size_t max_per_peer) {
  if (!conn->ip.is_loopback()) {
    const auto same_peer = [&](const Entry& e) { return e.conn->ip == conn->ip; };
    const auto count = static_cast<std::size_t>(std::count_if(entries_.begin(), entries_.end(), same_peer));
    if (count >= max_per_peer && !evict_oldest(same_peer)) return std::nullopt;
  }
  // An eviction for the peer's limit also makes room here: at 64 of 64 it leaves 63, and nothing
  // more is dropped.
  if (entries_.size() >= max_connections && !evict_oldest([](const Entry&) { return true; })) {
    return std::nullopt;
  }
  auto eviction = std::make_shared<Eviction>();
  entries_.push_back(Entry{std::move(conn), ++next_id_, eviction});
  return Permit{next_id_, std::move(eviction)};
}

void Table::remove(std::uint64_t id) {
  std::erase_if(entries_, [&](const Entry& e) { return e.id == id; });
}

std::size_t Table::waiting_between_requests() const {
  return static_cast<std::size_t>(std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) {
    return e.conn->idle_since.load(std::memory_order_acquire) != 0;
  }));
}

bool Table::full_of_kept(std::size_t max_connections) const {
  return entries_.size() >= max_connections &&
         std::all_of(entries_.begin(), entries_.end(), [](const Entry& e) {
           return e.conn->authorised.load(std::memory_order_acquire) && !e.conn->reading_body() &&
                  e.conn->idle_since.load(std::memory_order_acquire) == 0;
         });
}

}  // namespace veltrix::mcp::http
