#pragma once
// Big-endian reads and appends for the parameter-data codecs. The offset reads
// take an offset the caller has already checked against the data's length;
// Reader checks every read itself.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace veltrix::rdm::pid::byte_io {

using Bytes = std::vector<std::uint8_t>;
using View = std::span<const std::uint8_t>;

inline std::uint16_t u16_at(View data, std::size_t at) {
  return static_cast<std::uint16_t>((data[at] << 8) | data[at + 1]);
}

inline std::uint32_t u32_at(View data, std::size_t at) {
  return (std::uint32_t{data[at]} << 24) | (std::uint32_t{data[at + 1]} << 16) |
         (std::uint32_t{data[at + 2]} << 8) | std::uint32_t{data[at + 3]};
}

inline void put_u8(Bytes& out, std::uint8_t v) { out.push_back(v); }

inline void put_u16(Bytes& out, std::uint16_t v) {
  out.push_back(static_cast<std::uint8_t>(v >> 8));
  out.push_back(static_cast<std::uint8_t>(v));
}

inline void put_u32(Bytes& out, std::uint32_t v) {
  put_u16(out, static_cast<std::uint16_t>(v >> 16));
  put_u16(out, static_cast<std::uint16_t>(v));
}

inline void put_bool(Bytes& out, bool v) { out.push_back(v ? 1 : 0); }

inline void put_i16(Bytes& out, std::int16_t v) { put_u16(out, static_cast<std::uint16_t>(v)); }

inline void put_bytes(Bytes& out, View bytes) { out.insert(out.end(), bytes.begin(), bytes.end()); }

// Reads fields in order. Decoders check the data's length before reading; a
// read past the end anyway yields zeros and sets overrun() instead of reading
// outside the data.
class Reader {
 public:
  explicit Reader(View data) : data_(data) {}

  std::size_t remaining() const { return data_.size() - at_; }
  bool overrun() const { return overrun_; }

  std::uint8_t u8() { return static_cast<std::uint8_t>(take(1)); }
  std::uint16_t u16() { return static_cast<std::uint16_t>(take(2)); }
  std::uint32_t u32() { return static_cast<std::uint32_t>(take(4)); }
  std::int16_t i16() { return static_cast<std::int16_t>(u16()); }
  // Everything not read yet.
  View rest() {
    const View r = data_.subspan(at_);
    at_ = data_.size();
    return r;
  }

 private:
  std::uint32_t take(std::size_t n) {
    if (remaining() < n) {
      overrun_ = true;
      at_ = data_.size();
      return 0;
    }
    std::uint32_t v = 0;
    for (std::size_t i = 0; i < n; ++i) v = (v << 8) | data_[at_ + i];
    at_ += n;
    return v;
  }

  View data_;
  std::size_t at_ = 0;
  bool overrun_ = false;
};

}  // namespace veltrix::rdm::pid::byte_io
