#pragma once
// PidCaptureBanner: the offer, above a unit's report, of what the unit
// describes of its manufacturer parameters that the library does not know:
// what was captured, and "Export…" (a table file, the UID left out),
// "Propose…" (a prefilled contribution to the public library) or "Dismiss".
// Shown exactly while the model offers the unit's capture; answering it
// hides it for every unit of that model, also in later runs. GUI thread.

#include <string>

#include <QtWidgets/QLabel>
#include <QtWidgets/QWidget>

#include "veltrix/appmodel/app_model.hpp"

namespace veltrix::ui {

class PidCaptureBanner final : public QWidget {
  Q_OBJECT

 public:
  explicit PidCaptureBanner(appmodel::AppModel& model, QWidget* parent = nullptr);

  // The unit whose offer the banner shows.
  void set_uid(const std::string& uid);

 private:
  void refresh();

  appmodel::AppModel& model_;
  std::string uid_;
  QLabel* headline_;
  QLabel* detail_;
};

}  // namespace veltrix::ui
