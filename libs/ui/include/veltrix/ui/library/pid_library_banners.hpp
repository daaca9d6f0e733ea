#pragma once
// PidLibraryBanners: the parameter library's banners in the detail column,
// each followed by a divider: the update banner offering a newer library
// ("Update", "Later", "Skip This Version"), else the stale banner saying why
// the library is not being updated ("Later" puts it away until a new
// failure is noted), else nothing. Follows the model; keeps nothing. GUI
// thread.

#include <functional>

#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QWidget>

#include "veltrix/appmodel/core_facts.hpp"

namespace veltrix::appmodel {
class LibraryModel;
}  // namespace veltrix::appmodel

namespace veltrix::ui {

class PidLibraryBanners final : public QWidget {
  Q_OBJECT

 public:
  PidLibraryBanners(const appmodel::CoreFacts& facts, appmodel::LibraryModel& library,
                    std::function<void(const QString&)> open_help, QWidget* parent = nullptr);

 private:
  void refresh();

  const appmodel::CoreFacts& facts_;
  appmodel::LibraryModel& library_;
  QWidget* update_banner_;
  QLabel* headline_;
  QLabel* detail_;
  QPushButton* update_;
  QWidget* stale_banner_;
  QLabel* stale_text_;
};

}  // namespace veltrix::ui
