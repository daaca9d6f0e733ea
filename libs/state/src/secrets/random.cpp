#include "secrets/random.hpp"

#include <sodium.h>

#include <cstdlib>

namespace veltrix::state::secrets {

void random_bytes(void* out, std::size_t size) {
  static const bool ready = sodium_init() >= 0;
  if (!ready) std::abort();  // no usable random source: never hand out predictable bytes
  randombytes_buf(out, size);
}

}  // namespace veltrix::state::secrets
