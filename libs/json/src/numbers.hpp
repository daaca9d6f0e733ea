#pragma once
// Number texts of the writers and of the refusals.

#include <string>
#include <string_view>

namespace veltrix::json::detail {

// The writers' form: shortest digits that read back; plain notation when the
// decimal exponent is -5..15 ("12.0", "0.00001"), else "1e+16", "1e-6".
void append_f64(std::string& out, double x);
void append_f32(std::string& out, float x);
void append_escaped(std::string& out, std::string_view s);  // with the quotes

}  // namespace veltrix::json::detail
