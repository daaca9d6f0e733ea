#pragma once
// The system random source (libsodium's), ready on first use.

#include <cstddef>

namespace veltrix::state::secrets {

void random_bytes(void* out, std::size_t size);

}  // namespace veltrix::state::secrets
