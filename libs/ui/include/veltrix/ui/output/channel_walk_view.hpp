#pragma once
// ChannelWalkView: the content of the channel walk, shown by its own sheet
// and, mode by mode, by the mode sweep sheet in place of its own: the
// header with its help, the sweep line while a sweep hosts it, then the
// landing while the plan is read, the walk (plan notes, channel list, the
// panel of the channel up with its level strip, note and marks, and the
// footer), or the summary of the filed walk. It keeps nothing of its own:
// it shows the model's walk state, writes the note into it and calls one
// model operation per control. Space brings up the next level except while
// the note is being typed in; S, F and P skip, fail and pass.
// Every mark and footer control is off while a walk call is in flight.
// GUI thread.
//
//   auto* walk = new ChannelWalkView(model.output_model(), model.repair_model(), open_help, dialog);

#include <QtWidgets/QWidget>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "veltrix/appmodel/states/channel_walk_state.hpp"

class QLabel;
class QListWidget;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QScrollArea;
class QToolButton;
class QVBoxLayout;

namespace veltrix::appmodel {
class OutputModel;
class RepairModel;
}  // namespace veltrix::appmodel

namespace veltrix::ui {

class FlowLevels;
class SymbolImage;

class ChannelWalkView final : public QWidget {
  Q_OBJECT

 public:
  // `open_help` shows a help topic in the help window.
  ChannelWalkView(appmodel::OutputModel& output, appmodel::RepairModel& repair,
                  std::function<void(const QString&)> open_help, QWidget* parent = nullptr);

  QLabel* heading() const { return heading_; }
  QWidget* sweep_line() const { return sweep_line_; }
  QWidget* landing() const { return landing_; }
  QListWidget* channel_list() const { return list_; }
  FlowLevels* levels() const { return levels_; }
  QPlainTextEdit* note() const { return note_; }
  QPushButton* next_level_button() const { return next_level_; }
  QPushButton* skip_button() const { return skip_; }
  QPushButton* fail_button() const { return fail_; }
  QPushButton* pass_button() const { return pass_; }
  QPushButton* finish_button() const { return finish_; }
  QPushButton* end_sweep_button() const { return end_sweep_; }
  QPushButton* next_mode_button() const { return next_mode_; }
  QPushButton* repair_sheet_button() const { return repair_sheet_; }
  QPushButton* close_button() const { return close_; }
  QLabel* footer_text() const { return footer_text_; }
  QLabel* summary_line() const { return summary_line_; }
  // The button Return presses now; null while none is shown.
  QPushButton* default_button() const;
  // Where the technician acts first now: Next Level, else Pass, while a
  // channel is up; else the default button; null while none is on.
  QPushButton* keyboard_home() const;

 private:
  void build_walk();
  void build_summary();
  void refresh();
  void refresh_panel(const appmodel::ChannelWalkState& walk);
  void refresh_list(const appmodel::ChannelWalkState& walk);
  void refresh_summary(const tasks::walk::WalkRecord& record);
  void refresh_notes(const std::vector<text::Sentence>& notes);
  void list_picked();
  void make_default(QPushButton* button);
  // Writes the note into the open walk; dropped while none is open.
  void write_note(const QString& text);

  appmodel::OutputModel& output_;
  appmodel::RepairModel& repair_;
  std::function<void(const QString&)> open_help_;
  QVBoxLayout* column_;
  QLabel* heading_;
  QWidget* sweep_line_;
  QLabel* sweep_text_;
  QWidget* landing_;
  QWidget* notes_;
  std::vector<std::string> notes_shown_;
  QWidget* walk_row_;
  QListWidget* list_;
  std::vector<std::uint16_t> listed_;  // the channels listed, in row order
  std::vector<SymbolImage*> list_marks_;
  QWidget* panel_;
  QProgressBar* panel_wait_;
  QWidget* panel_body_;
  QLabel* position_;
  QLabel* name_;
  QLabel* landing_line_;
  FlowLevels* levels_;
  QLabel* meaning_;
  QLabel* rest_;
  QWidget* held_;
  QLabel* held_text_;
  QWidget* unlit_;
  QLabel* unlit_text_;
  QWidget* unseen_;
  QLabel* unseen_text_;
  QPlainTextEdit* note_;
  QPushButton* next_level_;
  QPushButton* skip_;
  QPushButton* fail_;
  QPushButton* pass_;
  QWidget* footer_;
  QProgressBar* footer_wait_;
  QLabel* footer_text_;
  QPushButton* finish_;
  QPushButton* end_sweep_;
  QPushButton* next_mode_;
  QWidget* summary_;
  QLabel* summary_line_;
  QScrollArea* summary_scroll_;
  QWidget* summary_problems_;
  std::optional<tasks::walk::WalkRecord> summary_shown_;
  QPushButton* repair_sheet_;
  QPushButton* close_;
};

}  // namespace veltrix::ui
