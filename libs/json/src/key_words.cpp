/*
 * Packs a key and its closing quote into 16 bytes, with a mask over the used ones; keys longer
 * than 15 bytes get default words.
 */
#include "veltrix/json/key_words.hpp"

#include <cstring>

namespace veltrix::json {

KeyWords KeyWords::of(std::string_view key) {
  KeyWords w;
  if (key.size() + 1 > 16) return w;
  unsigned char bytes[16] = {}, mask[16] = {};
  std::memcpy(bytes, key.data(), key.size());
  bytes[key.size()] = '"';
  std::memset(mask, 0xFF, key.size() + 1);
  std::memcpy(w.word, bytes, sizeof bytes);
  std::memcpy(w.mask, mask, sizeof mask);
  w.fits = true;
  return w;
}

}  // namespace veltrix::json
