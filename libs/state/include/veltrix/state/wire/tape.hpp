#pragma once
// state::wire::Tape: the bounded in-memory record of every exchange of one line
// (the latest 50,000), shared by every copy of the handle. The line's
// recording wrapper appends to it; the wire-log viewer, exports and problem
// reports read copies.
//
//   Tape tape = Tape::record(recording, header);   // when the line opens
//   const auto mark = tape.mark();  ... run a check ...  auto during = tape.since(mark);
//
// Positions number exchanges from 0 in recording order, dropped ones
// included; they never change. Threads: one lock per tape, held only to
// append or copy.

#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <vector>

#include "veltrix/state/wire/wire_header.hpp"
#include "veltrix/rdm/wire/exchange.hpp"
#include "veltrix/rdm/wire/recording.hpp"

namespace veltrix::state::wire {

using state::wire::WireHeader;
using rdm::wire::Exchange;

inline constexpr std::size_t kTapeCapacity = 50000;

class Tape {
 public:
  // An empty live tape that the recording wrapper appends to from now on
  // (replacing any observer it had).
  static Tape record(rdm::wire::Recording& line, WireHeader header);
  // A full tape holding exactly `exchanges` (a wire log opened for viewing).
  static Tape of(WireHeader header, std::vector<Exchange> exchanges);
  // An empty tape keeping at most `capacity` (at least 1) exchanges.
  explicit Tape(WireHeader header, std::size_t capacity = kTapeCapacity);

  // A tape of its own holding what this one holds now, dropped count
  // included: one consistent view for readers that look more than once.
  Tape copy() const;

  const WireHeader& header() const { return header_; }

  // Appends a copy, dropping the oldest when full.
  void append(const Exchange& exchange) const;
  // The position the next exchange will get.
  std::uint64_t mark() const;
  // Copies of the kept exchanges at `mark` or later, oldest first.
  std::vector<Exchange> since(std::uint64_t mark) const;
  std::vector<Exchange> exchanges() const { return since(0); }
  std::uint64_t dropped() const;

  // The kept exchanges and the dropped count, taken together.
  struct Contents {
    std::uint64_t dropped = 0;
    std::vector<Exchange> exchanges;
  };
  Contents contents() const;

 private:
  struct Inner {
    std::mutex lock;
    std::deque<Exchange> exchanges;
    std::size_t capacity = kTapeCapacity;
    std::uint64_t dropped = 0;
  };
  std::shared_ptr<Inner> inner_;
  WireHeader header_;
};

}  // namespace veltrix::state::wire
