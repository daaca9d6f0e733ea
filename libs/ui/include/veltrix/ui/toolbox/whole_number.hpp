#pragma once
// A whole number as a technician or a VELTRIX_AUTO_* variable writes it: an
// optional sign and digits only, fitting 64 bits. Spaces, a fraction or an
// exponent make it none.
//
//   whole_number("+2")   // 2
//   whole_number(" 2")   // none

#include <cstdint>
#include <optional>

#include <QtCore/QString>

namespace veltrix::ui {

std::optional<std::int64_t> whole_number(const QString& text);

}  // namespace veltrix::ui
