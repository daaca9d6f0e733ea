#pragma once
// ConfigSection: the body of the report's "DMX configuration": the fields
// row with "Change…", the configuration's findings, the desk-mode line with
// "Console Modes…", and the channels of the personality under a disclosure
// that starts collapsed and keeps its state while the report redraws. The
// buttons call the inputs' callbacks. GUI thread.
//
// `fields_row` is the row of label-and-value cells a sub-device block shows too.

#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>
#include <QtWidgets/QWidget>
#include <functional>
#include <vector>

#include "veltrix/ui/report/config_texts.hpp"
#include "veltrix/ui/report/report_inputs.hpp"

namespace veltrix::ui {

// A row of field cells, 24 apart, each one element for a screen reader.
QWidget* fields_row(const std::vector<ConfigField>& fields, QWidget* parent);

class ConfigSection final : public QWidget {
  Q_OBJECT

 public:
  // `open_help` opens a help topic address (the findings' help buttons).
  explicit ConfigSection(std::function<void(const QString&)> open_help, QWidget* parent = nullptr);

  void set_inputs(const ReportInputs& inputs);

  // Whether the channel list is expanded; starts false.
  bool show_channels() const { return channels_->isChecked(); }
  QToolButton* channels_disclosure() const { return channels_; }

 private:
  std::function<void(const QString&)> open_help_;
  QVBoxLayout* top_;  // fields, findings and the desk-mode line, built anew
  QWidget* channel_part_;
  QToolButton* channels_;
  QWidget* channel_rows_;
};

}  // namespace veltrix::ui
