#pragma once
// ConfigSection: the body of the report's "DMX configuration": the fields
// row with "Change…", the configuration's findings, the desk-mode line with
// "Console Modes…", and the channels of the personality under a disclosure
// that starts collapsed and keeps its state while the report redraws. The
// buttons call the latest inputs' callbacks; inputs that change none of it
// draw nothing again. The channel rows are made when the list first opens
// on a configuration, not while it is collapsed. GUI thread.
//
// `fields_row` is the row of label-and-value cells a sub-device block shows too.

#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>
#include <QtWidgets/QWidget>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "veltrix/appmodel/reading/snapshot.hpp"
#include "veltrix/ui/report/config_texts.hpp"
#include "veltrix/ui/report/report_inputs.hpp"

class QPushButton;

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
  // How many times the section was drawn from its inputs, since it was made.
  int rebuilds() const { return rebuilds_; }

 private:
  // Puts the shown configuration's channel rows in the list, once per
  // configuration drawn.
  void make_channel_rows();
  // Gives the fields row its "Change…" button while the unit can be
  // edited, and takes it away while it cannot.
  void follow_edit();

  std::function<void(const QString&)> open_help_;
  QVBoxLayout* top_;  // fields, findings and the desk-mode line, built anew
  QWidget* fields_ = nullptr;       // the fields row, in top_
  QPushButton* change_ = nullptr;   // its last, while the unit can be edited
  QWidget* channel_part_;
  QToolButton* channels_;
  QWidget* channel_rows_;
  std::function<void()> on_edit_;
  std::function<void()> on_show_gdtf_;
  // What the section shows now.
  client::SnapshotCache::Snapshot shown_;
  std::string locale_;
  double scale_ = 0;
  std::optional<knowledge::gdtf::GdtfMatch> gdtf_match_;
  bool with_show_gdtf_ = false;
  // The channel list holds the rows of an earlier configuration.
  bool channel_rows_due_ = false;
  int rebuilds_ = 0;
};

}  // namespace veltrix::ui
