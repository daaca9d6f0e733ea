#pragma once
// frame::Parser: cuts the byte stream read from a widget into messages.
//
// It never fails. Bytes before a start byte are dropped; a start byte whose
// length field says more than 600, or whose frame does not end in 0xE7, is
// taken for garbage and costs that one byte, so the parser finds its way back
// on the next 0x7E. Between calls it keeps at most one unfinished frame (at
// most 604 bytes).
//
//   frame::Parser parser;
//   for (auto& m : parser.feed(chunk)) queue.push_back(std::move(m));

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "veltrix/enttec/frame/message.hpp"

namespace veltrix::enttec::frame {

class Parser {
 public:
  // Appends `bytes` and gives every complete message now found, in order of
  // arrival; what cannot be used yet stays for the next call.
  std::vector<Message> feed(std::span<const std::uint8_t> bytes);

  // Bytes kept for the next call.
  std::size_t buffered() const { return buffer_.size(); }

 private:
  std::vector<std::uint8_t> buffer_;
};

}  // namespace veltrix::enttec::frame
