#pragma once
// SensorTable: the report's block for a list of sensor readings: the table
// (status dot, name, value, normal band, range, seen, type), its text at
// the window's text size and its height fixed for its rows (26 a row plus
// 32 at scale 1, rows as tall as the text needs at a larger size, so every
// row shows without scrolling); its columns sharing the table's width, cut
// with "…" (whole in their tooltips) rather than scrolled sideways where it
// is short; no selection, no sorting; then, for each sensor with
// notes, one finding row per note titled "{name}: {note}". Shown for the
// unit's own sensors and for each sub-device's. GUI thread.

#include <QtWidgets/QTableView>
#include <QtWidgets/QVBoxLayout>
#include <QtWidgets/QWidget>
#include <functional>
#include <string>
#include <vector>

#include "veltrix/findings/snapshot/sensor_reading.hpp"
#include "veltrix/ui/report/sensor_cells.hpp"
#include "veltrix/ui/report/sensor_table_model.hpp"
#include "veltrix/ui/toolbox/fixed_table.hpp"

namespace veltrix::ui {

class SensorTable final : public QWidget {
  Q_OBJECT

 public:
  // `open_help` opens a help topic address (the notes' help buttons).
  explicit SensorTable(std::function<void(const QString&)> open_help, QWidget* parent = nullptr);

  // The rows and notes as `where` says: what changed is written again, the
  // name column measured again only when the names change.
  void set_readings(const std::vector<findings::snapshot::SensorReading>& readings,
                    const SensorLocale& where);

  QTableView* table() const { return table_; }
  SensorTableModel* rows() const { return rows_; }
  // The height the table takes for `rows` readings at text scale `scale`.
  static int table_height(int rows, double scale = 1.0) { return fixed_table_height(rows, scale); }

  static constexpr int kStatusWidth = 14;
  static constexpr int kSensorWidth = 170;

  // The columns' widths in a table `room` wide, given each column's
  // `texts` (its head and every cell whole), `heads` (its head whole) and
  // `floors` (its head's first letter and "…"): the status dot 14; every
  // other column its texts, "Sensor" never under `sensor_least`, the last
  // taking what is left. Short of room they give way a step at a time:
  // "Sensor" down to its names, then the names (down to `sensor_least` or
  // their texts, and their head) and the sensor's kind (to its head) are cut
  // (their cells end in "…" and show whole in their tooltip), then the
  // readings down to their heads, then the heads down to their floors, then
  // the names below `sensor_least` down to their head; only short of those
  // does the table scroll sideways.
  static std::vector<int> column_widths(int room, int sensor_least, const std::vector<int>& texts,
                                        const std::vector<int>& heads, const std::vector<int>& floors);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // The columns' texts and heads measured, then shared.
  void measure_columns();
  // The columns' widths for the table's room now.
  void share_columns();
  // The rows' and the header's heights, and the table's, at `scale`.
  void fit_height(double scale);

  std::function<void(const QString&)> open_help_;
  int sensor_least_ = kSensorWidth;
  QTableView* table_;
  QObject* viewport_ = nullptr;  // the table's
  SensorTableModel* rows_;
  QVBoxLayout* notes_;
  std::vector<int> texts_;  // each column's head and cells whole, as last measured
  std::vector<int> heads_;  // each column's head whole
  bool notes_shown_ = false;
};

}  // namespace veltrix::ui
