// Finishing a repair: the sheet opened from the unit's latest reading, and
// the finish itself: the engine resets the lamp counters when a new lamp was
// fitted, records the sensors, takes and files a closing report with the
// note, and the model takes that report as the unit's reading.

#include <algorithm>

#include "answer_while.hpp"
#include "field_edits.hpp"
#include "line_answer.hpp"
#include "line_of.hpp"
#include "veltrix/appmodel/core_actions.hpp"
#include "veltrix/appmodel/core_facts.hpp"
#include "veltrix/appmodel/reading/reading_model.hpp"
#include "veltrix/appmodel/reading/readings.hpp"
#include "veltrix/appmodel/repair/repair_model.hpp"
#include "veltrix/appmodel/sheet_opening.hpp"
#include "veltrix/client/line/repair_line.hpp"

namespace veltrix::appmodel {

namespace {

// The note without blanks at either end; none when nothing else is left.
std::optional<std::string> trimmed_note(const std::string& note) {
  constexpr const char* kBlanks = " \t\r\n";
  const auto first = note.find_first_not_of(kBlanks);
  if (first == std::string::npos) return std::nullopt;
  return note.substr(first, note.find_last_not_of(kBlanks) - first + 1);
}

bool has_sensors(const findings::snapshot::DiagnosticSnapshot& reading) {
  if (!reading.sensors.empty()) return true;
  return std::any_of(reading.sub_devices.begin(), reading.sub_devices.end(),
                     [](const auto& sub) { return !sub.sensors.empty(); });
}

}  // namespace

void RepairModel::finish_repair(const std::string& uid) {
  std::optional<std::string> unit =
      uid.empty() ? facts_.selected_uid() : std::optional<std::string>(uid);
  if (!unit) return;
  auto row = std::find_if(facts_.fixtures().begin(), facts_.fixtures().end(),
                          [&](const Fixture& f) { return f.uid == *unit; });
  if (row == facts_.fixtures().end()) return;
  FinishState sheet;
  sheet.opening = next_sheet_opening();
  sheet.uid = *unit;
  sheet.title = row->title();
  auto reading = readings_.snapshots().find(*unit);
  if (reading != readings_.snapshots().end() && reading->second) {
    sheet.has_lamp = reading->second->counters.lamp_hours.has_value();
    sheet.has_sensors = has_sensors(*reading->second);
  }
  sheet.record_sensors = sheet.has_sensors;
  set_finish(sheet);
}

void RepairModel::run_finish() {
  if (!finish() || finish()->running) return;
  FinishState sheet = *finish();
  LineOf<client::RepairLine> line = actions_.client_for(sheet.uid);
  if (!line) return;
  sheet.running = true;
  set_finish(sheet);
  const std::string uid = sheet.uid;
  // Only what the unit has is asked for, whatever the sheet's boxes say.
  const bool new_lamp = sheet.new_lamp && sheet.has_lamp;
  const bool record_sensors = sheet.record_sensors && sheet.has_sensors;
  const std::optional<std::string> note = trimmed_note(sheet.note);
  // The sheet that ran it, not one opened again since for the same unit.
  auto open_for_unit = [this, opening = sheet.opening] {
    return finish() && finish()->opening == opening;
  };

  actions_.run(
      [this, line, uid, new_lamp, record_sensors, note, open_for_unit]() -> QCoro::Task<> {
        ModelGuard held = actions_.guard();
        auto finishing = answer_while(held, line->finish_repair(uid, new_lamp, record_sensors, note));
        std::optional<findings::finish::FinishReport> report = co_await finishing;
        if (!report) co_return;
        if (open_for_unit()) {
          FinishState sheet = *finish();
          sheet.result = *report;
          set_finish(sheet);
        }
        auto closing =
            std::make_shared<const findings::snapshot::DiagnosticSnapshot>(report->snapshot);
        auto taking = reading_.take_in(uid, Snapshot(closing), line,
                                       ReadingModel::SnapshotFrom::FinishedRepair);
        if (!co_await taking || !open_for_unit()) co_return;
        FinishState sheet = *finish();
        sheet.running = false;
        set_finish(sheet);
      },
      [this, open_for_unit] {
        if (!open_for_unit()) return;
        FinishState sheet = *finish();
        sheet.running = false;
        set_finish(sheet);
      });
}

}  // namespace veltrix::appmodel
