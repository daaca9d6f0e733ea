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

namespace veltrix::appmodel {
class LibraryModel;
class Readings;
}  // namespace veltrix::appmodel

namespace veltrix::ui {

class PidCaptureBanner final : public QWidget {
  Q_OBJECT

 public:
  PidCaptureBanner(appmodel::LibraryModel& library, const appmodel::Readings& readings,
                   QWidget* parent = nullptr);

  // The unit whose offer the banner shows.
  void set_uid(const std::string& uid);

 private:
  void refresh();
  bool unit_read() const;

  appmodel::LibraryModel& library_;
  const appmodel::Readings& readings_;
  std::string uid_;
  bool read_ = false;  // whether the unit was read at the last refresh
  QLabel* headline_;
  QLabel* detail_;
};

}  // namespace veltrix::ui
