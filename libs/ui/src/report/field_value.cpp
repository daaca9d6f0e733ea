// The value line of a label-and-value cell.

#include "veltrix/ui/report/field_value.hpp"

#include <QtCore/QCoreApplication>

#include "report_text.hpp"

namespace veltrix::ui {
namespace {

using report_text::tr;

// Turns a value that may be absent into cell text: both field_value overloads lead to spoken_dash,
// which puts a dash, spoken as "Not reported", in place of empty text.
const QString kDash = QStringLiteral("—");

}  // namespace

CellText spoken_dash(const QString& text) {
  if (text.isEmpty() || text == kDash) return {kDash, tr("Not reported")};
  return {text};
}

CellText field_value(const std::optional<QString>& value) {
  // An absent value becomes an empty string first, so absent and empty both show the dash.
  return spoken_dash(value.value_or(QString()));
}

CellText field_value(const std::optional<std::string>& value) {
  return field_value(value ? std::optional<QString>(QString::fromStdString(*value)) : std::nullopt);
}

CellText not_listed_value() {
  return {tr("Not listed"), {}, true};
}

}  // namespace veltrix::ui
