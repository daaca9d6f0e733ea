#pragma once
// FindingRow: one finding on one line: the dot of its severity, its text
// (wrapping, plain) and its help button, on the first text baseline. A
// caller may give another text in place of the finding's own (the sensor
// notes name their sensor). GUI thread.

#include <QtWidgets/QLabel>
#include <QtWidgets/QWidget>
#include <functional>
#include <optional>

#include "veltrix/findings/assess/finding.hpp"
#include "veltrix/findings/assess/severity.hpp"

namespace veltrix::ui {

class FindingRow final : public QWidget {
  Q_OBJECT

 public:
  FindingRow(const findings::assess::Finding& finding,
             std::function<void(const QString&)> open_help, QWidget* parent = nullptr,
             std::optional<QString> title = std::nullopt);
  // A row of a severity, a text and the help of a message id (an empty id: no help).
  FindingRow(findings::assess::Severity severity, const QString& text, std::string_view help_id,
             std::function<void(const QString&)> open_help, QWidget* parent = nullptr);

  QString text() const { return text_->text(); }

 private:
  QLabel* text_;
};

}  // namespace veltrix::ui
