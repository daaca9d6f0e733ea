#pragma once
// The value line of the report's label-and-value cells: a value as given, or
// an em dash read aloud as "Not reported" when it is missing or empty; and
// "Not listed" (secondary) for a value whose parameter the unit does not
// list. Pure.
//
//   field_value(identity.device_label)   // {"—", "Not reported"} when absent

#include <QtCore/QString>
#include <optional>
#include <string>

#include "veltrix/ui/report/cell_text.hpp"

namespace veltrix::ui {

// The value, or "—" read as "Not reported" when absent or empty.
CellText field_value(const std::optional<std::string>& value);
CellText field_value(const std::optional<QString>& value);
// `text` unchanged, except that the text shown for a missing value ("—" or
// nothing) is read as "Not reported".
CellText spoken_dash(const QString& text);
// "Not listed" in the secondary colour.
CellText not_listed_value();

}  // namespace veltrix::ui
