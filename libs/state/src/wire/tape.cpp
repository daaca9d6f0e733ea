/*
 * A bounded, thread-safe log of exchanges. Plain copies of a tape share one locked state, which is
 * how the observer set on a line fills the tape handed to the caller; `copy` makes an independent
 * one. When full, the oldest exchange goes and a counter rises, so positions stay stable.
 */
#include "veltrix/state/wire/tape.hpp"

#include <algorithm>

namespace veltrix::state::wire {

Tape::Tape(WireHeader header, std::size_t capacity)
    : inner_(std::make_shared<Inner>()), header_(header) {
  // At least one, so a tape made from an empty list can still hold the newest exchange.
  inner_->capacity = std::max<std::size_t>(capacity, 1);
}

Tape Tape::record(rdm::wire::Recording& line, WireHeader header) {
  Tape tape(header);
  line.set_observer([tape](const Exchange& e) { tape.append(e); });
  return tape;
}

Tape Tape::of(WireHeader header, std::vector<Exchange> exchanges) {
  Tape tape(header, exchanges.size());
  tape.inner_->exchanges.assign(std::make_move_iterator(exchanges.begin()),
                                std::make_move_iterator(exchanges.end()));
  return tape;
}

Tape Tape::copy() const {
  std::lock_guard guard(inner_->lock);
  Tape tape(header_, inner_->exchanges.size());
  tape.inner_->exchanges = inner_->exchanges;
  tape.inner_->dropped = inner_->dropped;
  return tape;
}

void Tape::append(const Exchange& exchange) const {
  std::lock_guard guard(inner_->lock);
  if (inner_->exchanges.size() >= inner_->capacity && !inner_->exchanges.empty()) {
    inner_->exchanges.pop_front();
    ++inner_->dropped;
  }
  inner_->exchanges.push_back(exchange);
}

std::uint64_t Tape::mark() const {
  std::lock_guard guard(inner_->lock);
  return inner_->dropped + inner_->exchanges.size();
}

std::vector<Exchange> Tape::since(std::uint64_t mark) const {
  std::lock_guard guard(inner_->lock);
  // With 5 dropped, mark 7 skips 2 kept exchanges; mark 3 skips none, as what followed it is
  // partly gone.
  const std::uint64_t skip = mark > inner_->dropped ? mark - inner_->dropped : 0;
  if (skip >= inner_->exchanges.size()) return {};
  return std::vector<Exchange>(inner_->exchanges.begin() + static_cast<std::ptrdiff_t>(skip),
                               inner_->exchanges.end());
}

std::uint64_t Tape::dropped() const {
  std::lock_guard guard(inner_->lock);
  return inner_->dropped;
}

Tape::Contents Tape::contents() const {
  std::lock_guard guard(inner_->lock);
  // Both are taken under one lock, so the count matches the first exchange kept.
  return Contents{inner_->dropped, {inner_->exchanges.begin(), inner_->exchanges.end()}};
}

}  // namespace veltrix::state::wire
