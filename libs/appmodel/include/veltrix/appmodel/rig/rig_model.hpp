#pragma once
// RigModel: the rig sheet: what a rig reports of itself and of its units.
// Owned by the application model and reached through it (`model.rig_model()`);
// each field has its change signal, and an equal write stays silent. GUI thread only.

#include <qcoro/qcorotask.h>

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "veltrix/appmodel/states/rig_state.hpp"
#include "veltrix/appmodel/store_changed.hpp"

namespace veltrix::appmodel {

class AppModel;
class CoreActions;
class CoreFacts;
struct LineLetGo;
class ReadingModel;
class Readings;

using ReadCount = std::optional<std::pair<int, int>>;

class RigModel final : public QObject {
  Q_OBJECT

 public:
  // The sheet reads through the core's actions and facts, the readings and the reading model,
  // all made before it and kept for the core's life.
  RigModel(CoreActions& actions, const CoreFacts& facts, const Readings& readings,
           ReadingModel& reading)
      : actions_(actions), facts_(facts), readings_(readings), reading_(reading) {
    follow_line_let_go();
  }


  // the rig sheet window
  const std::optional<RigState>& rig() const { return rig_; }
  // grows to open the rig sheet window
  int rig_window_request() const { return rig_window_request_; }
  // units read (done, total) for the rig sheet
  const ReadCount& sheet_read() const { return sheet_read_; }

  // --- compare with earlier visits, the rig sheet
  QCoro::Task<> open_rig(bool read_every, bool only_if_open);
  void read_every_unit_for_rig_sheet();
  void refresh_rig();
  void export_rig();
  void save_rig();
  // The window closed by the technician: the sheet goes; a refresh still
  // reading builds none for it.
  void close_rig() { set_rig(std::nullopt); }

 Q_SIGNALS:
  void rig_changed();
  void rig_window_request_changed();
  void sheet_read_changed();

 private:
  // The writers of the fields above that only this model's own work
  // changes: its alone (tests through their own TestAccess).
  friend struct TestAccess;
  // The sheet, which the window closes through close_rig.
  void set_rig(const std::optional<RigState>& value) {
    if (store_changed(rig_, value)) Q_EMIT rig_changed();
  }
  void set_sheet_read(const ReadCount& value) {
    if (store_changed(sheet_read_, value)) Q_EMIT sheet_read_changed();
  }
  void set_rig_window_request(int value) {
    if (store_changed(rig_window_request_, value)) Q_EMIT rig_window_request_changed();
  }

  // Lets go of this feature's work when its line is let go or released to
  // quit (line_let_go.hpp); in src/rig/line_let_go.cpp.
  void follow_line_let_go();
  void let_go_of_line(LineLetGo& going);
  CoreActions& actions_;
  const CoreFacts& facts_;
  const Readings& readings_;
  ReadingModel& reading_;
  std::optional<RigState> rig_;
  int rig_window_request_{0};
  ReadCount sheet_read_;
};

}  // namespace veltrix::appmodel
