#pragma once
// GdtfLibrarySheet: the bench's GDTF folder as the line reads it, 900 wide:
// every fixture type with its file, name, maker, RDM ids, firmware and
// number of modes; the files that could not be read and those left unread;
// where files come from; the folder with its counts; and the buttons that
// add files, choose another folder, reveal it, go to the GDTF Share sheet
// and, on the simulated line, write the simulator's samples. File locations
// dropped anywhere on the sheet go to the model's add-files, unfiltered;
// while a drag carrying them is over the sheet an accent outline shows. The
// outline is the sheet's only state; everything else is the model's. "Done"
// (or Escape) closes it through the model, which brings back the match sheet
// it was opened from. GUI thread.

#include <functional>
#include <memory>
#include <string>

#include "veltrix/appmodel/core_facts.hpp"
#include "veltrix/appmodel/library/library_model.hpp"
#include "veltrix/appmodel/states/gdtf_library_state.hpp"
#include "veltrix/ui/toolbox/sheet_frame.hpp"

class QLabel;
class QProgressBar;
class QTableWidget;

namespace veltrix::appmodel {
class PlatformServices;
}  // namespace veltrix::appmodel

namespace veltrix::ui {

class GdtfLibrarySheet final : public SheetFrame {
  Q_OBJECT

 public:
  // `platform` opens the site's pages (none: nothing opens); `share_site` is the
  // GDTF Share's address.
  GdtfLibrarySheet(const appmodel::CoreFacts& facts, appmodel::LibraryModel& library,
                   std::shared_ptr<appmodel::PlatformServices> platform, const std::string& share_site,
                   std::function<void(const QString&)> open_help, QWidget* parent = nullptr);

  bool dropping() const { return dropping_; }
  QProgressBar* progress() const { return progress_; }
  QWidget* contents() const { return contents_; }
  QWidget* empty_message() const { return empty_; }
  QTableWidget* table() const;
  QLabel* folder() const { return folder_; }
  QLabel* counts() const { return counts_; }
  QPushButton* add_files_button() const { return add_files_; }
  QPushButton* choose_folder_button() const { return choose_folder_; }
  QPushButton* reveal_button() const { return reveal_; }
  QPushButton* share_button() const { return share_; }
  QPushButton* samples_button() const { return samples_; }
  QPushButton* done_button() const { return done_; }

  // Escape: the same as "Done".
  void reject() override;

 protected:
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragLeaveEvent(QDragLeaveEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void refresh();
  void fill(const appmodel::GdtfLibraryState& state);
  void set_dropping(bool dropping);

  const appmodel::CoreFacts& facts_;
  appmodel::LibraryModel& library_;
  QUuid id_;
  std::optional<appmodel::GdtfLibraryState> shown_;
  bool dropping_ = false;
  QProgressBar* progress_;
  QWidget* contents_;
  QWidget* empty_;
  QWidget* folder_line_;
  QLabel* folder_;
  QLabel* counts_;
  QPushButton* add_files_;
  QPushButton* choose_folder_;
  QPushButton* reveal_;
  QPushButton* share_;
  QPushButton* samples_;
  QPushButton* done_;
  QWidget* outline_;
};

}  // namespace veltrix::ui
