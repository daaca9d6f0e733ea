#pragma once
// PidLibrarySheet: what the bench knows of manufacturer parameters: the
// tables in effect (one file per brand) with what a later file overrides,
// the selected table's parameters, the model files, the files left out on
// a real line and those that could not be read, where the library comes
// from and its two folders. From it the technician checks for a newer
// library, reveals a file or folder in the file manager, and closes it.
// Built from the model's PidLibraryState and redrawn whenever it changes;
// the selection is written into that state. GUI thread.

#include <QtWidgets/QTableWidget>
#include <functional>
#include <optional>
#include <string>

#include "veltrix/appmodel/core_facts.hpp"
#include "veltrix/appmodel/library/library_model.hpp"
#include "veltrix/appmodel/states/pid_library_state.hpp"
#include "veltrix/ui/toolbox/sheet_frame.hpp"

namespace veltrix::appmodel {
struct ModelServices;
}  // namespace veltrix::appmodel

namespace veltrix::ui {

class PidLibrarySheet final : public SheetFrame {
  Q_OBJECT

 public:
  PidLibrarySheet(const appmodel::CoreFacts& facts, appmodel::LibraryModel& library,
                  const appmodel::ModelServices& services, std::function<void(const QString&)> open_help,
                  QWidget* parent = nullptr);

 private:
  void refresh();
  void rebuild(const knowledge::library::Inventory& inventory);
  void refresh_detail(const appmodel::PidLibraryState& state);
  void select_from_table();
  void reveal_selected_or_folder();

  const appmodel::CoreFacts& facts_;
  appmodel::LibraryModel& library_;
  const appmodel::ModelServices& services_;
  QLabel* version_;
  QLabel* check_;
  QWidget* loading_;
  QWidget* stale_;
  QLabel* stale_text_;
  QWidget* content_;
  QTableWidget* table_ = nullptr;
  QWidget* detail_ = nullptr;
  std::shared_ptr<const knowledge::library::Inventory> shown_;
  std::optional<std::string> shown_expanded_;
  QPushButton* update_;
  QPushButton* reveal_;
  QLabel* counts_;
};

}  // namespace veltrix::ui
