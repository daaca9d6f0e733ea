#pragma once
// RigSheet: the "rig-sheet" window: the one-page inventory of the line or
// rig, one row per unit read (address, unit, model, UID, mode, hours,
// sensors, verdict), with Copy (the CSV to the clipboard) and Save…
// (Ctrl+S, in this window only). The window lives and dies with the model's
// sheet: shown without one it closes; the sheet dropped, it closes; closed,
// it drops the sheet. While open, a changed map of each unit's latest
// report time rebuilds the sheet (the first value does not). The cell
// texts and the table height are pure. GUI thread.

#include <QtWidgets/QWidget>
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

#include "veltrix/appmodel/states/rig_state.hpp"

class QVBoxLayout;

namespace veltrix::appmodel {
class CoreFacts;
struct ModelServices;
class Readings;
class RigModel;
}  // namespace veltrix::appmodel

namespace veltrix::ui {

class BodyScroll;

// "—" without an address; the bare address without a universe; else
// universe, ".", the address in three digits ("1.007").
QString rig_address(const tasks::rig::RigRow& row);
// "" without sensors; their count when none is out; else "2 of 5 out".
QString rig_sensors(const tasks::rig::RigRow& row);
// The height of a row of the table at `scale`: a line of the body text in
// the font in use, with three eighths of a line above and below it.
int rig_row_height(double scale);
// The table's height for `rows` rows `row` high under a header `header`
// high (its frame included), never under two rows.
int rig_table_height(std::size_t rows, int row, int header);
// The header's line for the sheet.
QString rig_header(const appmodel::RigState& state, bool rig);

class RigSheet final : public QWidget {
  Q_OBJECT

 public:
  // Copy puts the CSV on the clipboard of `services`' platform.
  RigSheet(const appmodel::CoreFacts& facts, const appmodel::Readings& readings, appmodel::RigModel& rig,
           const appmodel::ModelServices& services, QWidget* parent = nullptr);

  QSize sizeHint() const override { return {1040, 480}; }

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void rebuild();
  void rig_changed();
  void reports_changed();
  std::map<std::string, std::uint64_t> taken_times() const;
  // The height the content asks for at `scale`, its table as tall as its rows.
  int content_height(double scale) const;
  // Twelve lines of the body at `scale` in the font in use (the header, two
  // rows and the buttons), within the screen's room.
  void hold_minimum_height(double scale);
  // Taller, up to 480 at the text size, where the content built anew asks
  // for more (rows that came after the window took its height); never lower.
  void grow_for_content();

  const appmodel::CoreFacts& facts_;
  const appmodel::Readings& readings_;
  appmodel::RigModel& rig_;
  const appmodel::ModelServices& services_;
  QVBoxLayout* root_;
  // The content scrolls down where the screen is lower than it stands,
  // rather than its rows and captions being laid over each other.
  BodyScroll* scroll_ = nullptr;
  QWidget* content_ = nullptr;
  bool had_rig_;
  std::map<std::string, std::uint64_t> taken_;
};

}  // namespace veltrix::ui
