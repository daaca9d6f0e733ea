#pragma once
// frame::Parser: cuts the byte stream read from a widget into messages.
//
// It never fails. Bytes before a start byte are dropped; a start byte whose
// length field says more than 600, or whose frame does not end in 0xE7, is
// taken for garbage and costs that one byte, so the parser finds its way back
// on the next 0x7E. Between calls it keeps at most one unfinished frame (at
// most 604 bytes); one whose rest will not come is given up the same way
// (skip_unfinished), so the frames that came after its start are read.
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

  // Gives up the unfinished frame kept, as a false start: its start byte is
  // dropped and every complete message in the bytes after it is given.
  std::vector<Message> skip_unfinished();

  // Bytes kept for the next call: an unfinished frame from its start byte.
  std::size_t buffered() const { return buffer_.size(); }
  // Bytes of the stream used or dropped so far: where the kept bytes begin.
  std::uint64_t consumed() const { return consumed_; }

 private:
  std::vector<std::uint8_t> buffer_;
  std::uint64_t consumed_ = 0;
};

}  // namespace veltrix::enttec::frame
