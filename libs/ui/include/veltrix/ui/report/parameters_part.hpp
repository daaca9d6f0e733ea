#pragma once
// ParametersPart: the report's parameters disclosure. Its label row holds
// the heading (headline font), the PIDs the unit lists but nobody describes,
// and the link buttons that export the unit's own descriptions and propose
// them to the public library (each only when its callback is given and the
// export allows it). Its body is the table of every supported parameter:
// 26 per row plus 32, whatever the text size; the PID, "Named by" and
// metadata columns 70, 40 and 80 wide × text scale. It starts collapsed and
// keeps its state while the report redraws; inputs that change none of it
// draw nothing again. The value and metadata cells (a few widgets a row)
// are made when the table first opens on its rows, not while it is closed.
// GUI thread.

#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTableView>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QWidget>
#include <functional>
#include <optional>
#include <string>

#include "veltrix/appmodel/reading/snapshot.hpp"
#include "veltrix/ui/report/parameters_table_model.hpp"
#include "veltrix/ui/report/report_inputs.hpp"

namespace veltrix::ui {

class ParametersPart final : public QWidget {
  Q_OBJECT

 public:
  explicit ParametersPart(QWidget* parent = nullptr);

  void set_inputs(const ReportInputs& inputs);

  bool expanded() const { return disclosure_->isChecked(); }
  QToolButton* disclosure() const { return disclosure_; }
  QLabel* undescribed() const { return undescribed_; }
  QPushButton* export_button() const { return export_; }
  QPushButton* propose_button() const { return propose_; }
  QTableView* table() const { return table_; }
  ParametersTableModel* rows() const { return rows_; }
  // How many times the part was drawn from its inputs, since it was made.
  int rebuilds() const { return rebuilds_; }

  static constexpr int kPidWidth = 70;
  static constexpr int kNamedByWidth = 40;
  static constexpr int kMetadataWidth = 80;

 private:
  void fit_columns(double scale);
  // Puts the value and metadata cells on the rows, once per rows given.
  void make_cells();

  QToolButton* disclosure_;
  QLabel* undescribed_;
  QPushButton* export_;
  QPushButton* propose_;
  QTableView* table_;
  ParametersTableModel* rows_;
  std::function<void()> on_export_;
  std::function<void()> on_propose_;
  // What the part shows now.
  client::SnapshotCache::Snapshot shown_;
  std::string locale_;
  std::optional<knowledge::export_::PidExport> pid_export_;
  bool with_export_ = false;
  bool with_propose_ = false;
  // The rows given have no cells yet.
  bool cells_due_ = false;
  int rebuilds_ = 0;
};

}  // namespace veltrix::ui
