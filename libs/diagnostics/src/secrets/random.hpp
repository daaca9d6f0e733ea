#pragma once
// The system random source (libsodium's), ready on first use.

#include <cstddef>

namespace veltrix::diagnostics::secrets {

void random_bytes(void* out, std::size_t size);

}  // namespace veltrix::diagnostics::secrets
