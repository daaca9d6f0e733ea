#include "veltrix/enttec/frame/parser.hpp"

#include <algorithm>

namespace veltrix::enttec::frame {

std::vector<Message> Parser::feed(std::span<const std::uint8_t> bytes) {
  buffer_.insert(buffer_.end(), bytes.begin(), bytes.end());
  std::vector<Message> found;
  // Consumed bytes are counted and erased once at the end, so a chunk full of
  // garbage costs one pass, not one erase per byte.
  std::size_t at = 0;
  while (at < buffer_.size()) {
    auto start =
        std::find(buffer_.begin() + static_cast<std::ptrdiff_t>(at), buffer_.end(), kStart);
    if (start == buffer_.end()) {
      at = buffer_.size();
      break;
    }
    at = static_cast<std::size_t>(start - buffer_.begin());
    const std::size_t left = buffer_.size() - at;
    if (left < kHeaderSize) break;
    const std::size_t length = buffer_[at + 2] | (std::size_t{buffer_[at + 3]} << 8);
    if (length > kMaxPayload) {
      ++at;  // not a real start
      continue;
    }
    if (left < length + kOverhead) break;
    if (buffer_[at + kHeaderSize + length] != kEnd) {
      ++at;  // not a real start
      continue;
    }
    const auto payload = buffer_.begin() + static_cast<std::ptrdiff_t>(at + kHeaderSize);
    found.push_back(
        Message{buffer_[at + 1], {payload, payload + static_cast<std::ptrdiff_t>(length)}});
    at += length + kOverhead;
  }
  buffer_.erase(buffer_.begin(), buffer_.begin() + static_cast<std::ptrdiff_t>(at));
  consumed_ += at;
  return found;
}

std::vector<Message> Parser::skip_unfinished() {
  if (buffer_.empty()) return {};
  buffer_.erase(buffer_.begin());
  ++consumed_;
  return feed({});
}

}  // namespace veltrix::enttec::frame
