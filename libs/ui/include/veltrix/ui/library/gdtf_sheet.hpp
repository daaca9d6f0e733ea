#pragma once
// GdtfSheet: what the console calls the mode one unit is in, 620 wide: the
// answer at the right of its heading, how it was found (the match's
// findings, the folder's unreadable files), every personality of the
// matched firmware with the console's name and width, the other files of
// the same model, and the folder with its count of fixture types. It keeps
// nothing of its own and redraws whenever the model replaces its state;
// "Manage Library…" goes to the GDTF library sheet, which brings this unit's
// sheet back when it closes. GUI thread.
//
//   presenter.add({"gdtfSheet", ..., [&](QWidget* host) {
//     return new GdtfSheet(model.library_model(), open_help, host); }, ...});

#include <functional>

#include "veltrix/appmodel/states/gdtf_state.hpp"
#include "veltrix/ui/toolbox/sheet_frame.hpp"

class QLabel;
class QProgressBar;

namespace veltrix::appmodel {
class LibraryModel;
}  // namespace veltrix::appmodel

namespace veltrix::ui {

class GdtfSheet final : public SheetFrame {
  Q_OBJECT

 public:
  GdtfSheet(appmodel::LibraryModel& model, std::function<void(const QString&)> open_help, QWidget* parent = nullptr);

  QLabel* answer() const { return answer_; }
  QLabel* answer_note() const { return answer_note_; }
  QProgressBar* progress() const { return progress_; }
  QWidget* contents() const { return contents_; }
  QLabel* folder() const { return folder_; }
  QLabel* count() const { return count_; }
  QPushButton* manage_button() const { return manage_; }
  QPushButton* done_button() const { return done_; }

 private:
  void refresh();
  void fill(const appmodel::GdtfState& state);

  appmodel::LibraryModel& model_;
  std::string uid_;
  std::optional<appmodel::GdtfState> shown_;
  QWidget* answer_box_;
  QLabel* answer_;
  QLabel* answer_note_;
  QProgressBar* progress_;
  QWidget* contents_;
  QLabel* folder_;
  QLabel* count_;
  QPushButton* manage_;
  QPushButton* done_;
};

}  // namespace veltrix::ui
