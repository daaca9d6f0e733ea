#pragma once
// DmxSheet: the sheet in which the technician puts DMX levels on one unit
// and holds them on the line: the warnings on what the report leaves
// unknown, one level for every channel or the slot table (or, for a unit
// without rows, one chosen channel), the Frame disclosure with its note,
// and Hold / Cancel, or once held Release / Done. It keeps nothing of its
// own: every control writes the model's DMX sheet state and shows what the
// model holds. Each change of what a hold would send after the sheet opened
// is handed to the model (dmx_levels_changed), which sends it only while
// the levels are held; opening hands nothing. The sheet is 860 wide at
// actual size, wider by what a larger text size adds to the slot table's
// columns, as far as the screen allows. GUI thread.
//
//   presenter.add({"dmxSheet", ..., [&](QWidget* host) { return new DmxSheet(model.output_model(), open_help,
//   host); }, ...});

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "veltrix/appmodel/states/dmx_state.hpp"
#include "veltrix/ui/toolbox/sheet_frame.hpp"

class QCheckBox;
class QSlider;
class QToolButton;

namespace veltrix::appmodel {
class OutputModel;
}  // namespace veltrix::appmodel

namespace veltrix::ui {

class ChannelEntry;
class DmxSlotTable;
class LevelPresets;
class LevelText;

class DmxSheet final : public SheetFrame {
  Q_OBJECT

 public:
  // `open_help` shows a help topic address in the help window.
  DmxSheet(appmodel::OutputModel& output, std::function<void(const QString&)> open_help,
           QWidget* parent = nullptr);

  QCheckBox* everything_toggle() const { return everything_; }
  QWidget* single_level() const { return single_level_; }
  QSlider* level_slider() const { return level_slider_; }
  LevelText* level_text() const { return level_text_; }
  LevelPresets* level_presets() const { return level_presets_; }
  ChannelEntry* channel_entry() const { return channel_entry_; }
  DmxSlotTable* slot_table() const { return slot_table_; }
  QToolButton* frame_disclosure() const { return frame_disclosure_; }
  QCheckBox* full_frame_toggle() const { return full_frame_; }
  QLabel* frame_note() const { return frame_note_; }
  QLabel* explanation() const { return explanation_; }
  QLabel* count() const { return count_; }
  QPushButton* reset_all_button() const { return reset_all_; }
  QPushButton* hold_button() const { return hold_; }
  QPushButton* release_button() const { return release_; }
  QPushButton* done_button() const { return done_; }

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void refresh();
  // As wide as the slot table's columns need, within the screen.
  void fit_width();
  // Writes a changed copy of the sheet state; nothing once the sheet was cleared.
  void edit(const std::function<void(appmodel::DmxState&)>& change);

  appmodel::OutputModel& output_;
  std::string uid_;                      // the unit the sheet was opened for
  std::vector<std::int64_t> signature_;  // what a hold sends, as last seen
  QCheckBox* everything_;
  QWidget* single_level_;
  QSlider* level_slider_;
  LevelText* level_text_;
  LevelPresets* level_presets_;
  ChannelEntry* channel_entry_;
  DmxSlotTable* slot_table_;
  QToolButton* frame_disclosure_;
  QWidget* frame_body_;
  QCheckBox* full_frame_;
  QLabel* frame_note_;
  QLabel* explanation_;
  QLabel* count_;
  QPushButton* reset_all_;
  QPushButton* hold_;
  QPushButton* release_;
  QPushButton* done_;
};

}  // namespace veltrix::ui
