#pragma once
// wire::Heard: one thing the line interface said during an exchange besides
// the reply (for the USB DMX widget, one of its messages by label).

#include <cstdint>
#include <vector>

namespace veltrix::json {
class Codec;
}

namespace veltrix::rdm::wire {

struct Heard {
  // The interface's own name for the message (the widget's message label).
  std::uint8_t code = 0;
  // Its payload as the interface sent it.
  std::vector<std::uint8_t> data;
  // Microseconds from the request going out to the message being read;
  // negative for a message that arrived before the request went out.
  std::int64_t at_us = 0;

  friend bool operator==(const Heard&, const Heard&) = default;
};

// Its JSON form, with the wire-log records (wire/exchange.hpp): an object of
// `code`, `data` as hex text and `at_us`.
const json::Codec& json_codec(const Heard*);

}  // namespace veltrix::rdm::wire
