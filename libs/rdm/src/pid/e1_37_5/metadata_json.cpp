/*
 * Packs a parameter id together with its JSON text or version number. The id takes the first two
 * bytes, and the JSON is the rest.
 */
#include "veltrix/rdm/pid/e1_37_5/metadata_json.hpp"

#include <algorithm>

#include "pid/byte_io.hpp"
#include "veltrix/core/utf8.hpp"

namespace veltrix::rdm::pid::e1_37_5 {

namespace io = byte_io;

Result<MetadataJson, ParamError> MetadataJson::decode(std::span<const std::uint8_t> data) {
  if (data.size() < 2) return ParamError::too_short(2, data.size());
  const auto body = data.subspan(2);
  // Text after the first zero byte is ignored; without one, the whole body is used.
  const auto end = std::find(body.begin(), body.end(), std::uint8_t{0});
  const std::string text =
      core::utf8::to_valid(body.first(static_cast<std::size_t>(end - body.begin())));
  // Builds an owning string, so nothing refers to the local `text` after the return.
  return MetadataJson{io::u16_at(data, 0), std::string(core::utf8::trim_white_space(text))};
}

std::vector<std::uint8_t> MetadataJson::encode() const {
  io::Bytes out;
  out.reserve(2 + json.size());
  io::put_u16(out, pid);
  out.insert(out.end(), json.begin(), json.end());
  return out;
}

std::vector<std::uint8_t> MetadataVersion::encode() const {
  io::Bytes out;
  io::put_u16(out, pid);
  io::put_u16(out, version);
  return out;
}

}  // namespace veltrix::rdm::pid::e1_37_5
