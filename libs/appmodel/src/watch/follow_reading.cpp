// The watch follows the reading model: after each read it looks at the line
// again (on a rig, the read unit's universe), a discovery forgets every
// unit's silence, and units left alone forget theirs before the line is
// looked at again. The line's units it asks about follow the units and
// those left alone.

#include "veltrix/appmodel/core_facts.hpp"
#include "veltrix/appmodel/reading/reading_model.hpp"
#include "veltrix/appmodel/reading/readings.hpp"
#include "veltrix/appmodel/states/line_monitor_state.hpp"
#include "veltrix/appmodel/watch/watch_model.hpp"

namespace veltrix::appmodel {

void WatchModel::follow_reading(ReadingModel& reading) {
  reading.follow_reads(ReadingModel::AfterRead::Line,
                       [this](std::string uid, Snapshot, LineClientPtr) { return refresh_line_after(std::move(uid)); });
  QObject::connect(
      &reading, &ReadingModel::line_searched, this, [this] { set_silent_since({}); },
      Qt::DirectConnection);
  const auto forget_chosen = [this] { line_chosen_.reset(); };
  QObject::connect(&facts_, &CoreFacts::fixtures_changed, this, forget_chosen, Qt::DirectConnection);
  QObject::connect(&readings_, &Readings::left_alone_changed, this, forget_chosen, Qt::DirectConnection);
  QObject::connect(
      &reading, &ReadingModel::chosen_set, this,
      [this](const std::vector<std::string>& uids, bool chosen) {
        if (!chosen) {
          TimesByUid silent = silent_since();
          for (const std::string& uid : uids) silent.erase(uid);
          set_silent_since(silent);
        }
        refresh_line();  // runs on by itself; the model is not busy for it
      },
      Qt::DirectConnection);
}

const std::vector<std::string>& WatchModel::line_chosen() {
  if (!line_chosen_) {
    std::vector<std::string> uids;
    uids.reserve(facts_.fixtures().size());
    for (const Fixture& unit : facts_.fixtures()) uids.push_back(unit.uid);
    line_chosen_ = readings_.chosen(uids);
  }
  return *line_chosen_;
}

std::shared_ptr<LineMonitorState> WatchModel::line_monitor() const {
  return line_monitor_ ? line_monitor_() : nullptr;
}

}  // namespace veltrix::appmodel
