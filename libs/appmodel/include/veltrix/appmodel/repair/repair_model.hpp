#pragma once
// RepairModel: repairs: compare with earlier visits, finishing a repair, the repair sheet,
// templates and filed standards. Owned by the application model and reached through it
// (`model.repair_model()`); each field has its change signal, and an equal write stays silent. GUI
// thread only.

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

#include "veltrix/appmodel/line_client_ptr.hpp"
#include "veltrix/appmodel/states/compare_state.hpp"
#include "veltrix/appmodel/states/finish_state.hpp"
#include "veltrix/appmodel/states/repair_sheet_state.hpp"
#include "veltrix/appmodel/states/standards_state.hpp"
#include "veltrix/appmodel/states/template_candidate.hpp"
#include "veltrix/appmodel/states/template_state.hpp"
#include "veltrix/appmodel/store_changed.hpp"
#include "veltrix/tasks/template/saved_template.hpp"
#include "veltrix/tasks/template/settings_template.hpp"

namespace veltrix::appmodel {

class CoreActions;
class CoreFacts;
struct LineLetGo;
class KnowledgeModel;
class LibraryModel;
class OutputFacts;
class ReadingModel;
class Readings;
class WatchModel;

class RepairModel final : public QObject {
  Q_OBJECT

 public:
  // Acts through the core's actions and reads its facts and the readings; a
  // finished repair's closing snapshot enters through the reading model's
  // door, and a template's run looks at the line again through the watch.
  // All are made before this model and outlive it.
  RepairModel(CoreActions& actions, const CoreFacts& facts, const Readings& readings,
              ReadingModel& reading, WatchModel& watch)
      : actions_(actions),
        facts_(facts),
        readings_(readings),
        reading_(reading),
        watch_(watch) {
    follow_line_let_go();
    name_line_holds();
  }

  // the compare window's state
  const std::shared_ptr<CompareState>& compare_offer() const { return compare_offer_; }
  // grows to ask the views to open the compare window
  int compare_window_request() const { return compare_window_request_; }
  // the finish-repair sheet
  const std::optional<FinishState>& finish() const { return finish_; }
  // the match-other-units sheet
  const std::optional<TemplateState>& template_sheet() const { return template_sheet_; }
  // the repair sheet window
  const std::optional<RepairSheetState>& repair_sheet() const { return repair_sheet_; }
  // the line a template is applied on
  const LineClientPtr& template_client() const { return template_client_; }
  // the filed standards sheet
  const std::optional<StandardsState>& standards() const { return standards_; }

  // --- compare with earlier visits, the rig sheet
  // The unit's current reading against its most recent earlier visit, the
  // window asked for once compared (an empty UID: the selected unit). A unit
  // with no earlier visit gets the first-report sentence in the banner.
  void compare_with_previous(const std::string& uid);
  // The open window's unit against the candidate stored at `saved_path`; the
  // visit already chosen, or a path that is no candidate, asks nothing.
  void compare(const std::string& saved_path);
  // The compare window closed by the technician.
  void close_compare_window() { set_compare_offer(nullptr); }

  // --- finish repair, repair sheet, templates, filed standards
  // An empty UID is the selected unit. Opens the Finish Repair sheet of a
  // listed unit, from its latest reading when it has one.
  void finish_repair(const std::string& uid);
  // Finishes the repair with the sheet's choices: a new lamp only for a unit
  // with lamp hours, sensors only for one with sensors, the note trimmed
  // (none when blank); the closing report becomes the unit's reading.
  void run_finish();
  // The open Finish Repair sheet as the technician fills it in; nothing
  // while it is closed.
  void revise_finish(const FinishState& sheet) {
    if (finish_) set_finish(sheet);
  }
  // The Finish Repair sheet closed by the technician.
  void close_finish() { set_finish(std::nullopt); }
  // The repair sheet window closed by the technician.
  void close_repair_sheet() { set_repair_sheet(std::nullopt); }
  // The shop's line printed on every repair sheet (a setting; none when
  // nothing or no text is stored), and its change.
  std::optional<std::string> repair_sheet_shop() const;
  void set_repair_sheet_shop(const std::string& shop);
  // Opens the repair sheet window and has the engine build the sheet, with
  // the shop's line as the settings hold it now.
  void show_repair_sheet(const std::string& uid);
  // The save panel, PDF only; the written file is shown in the file
  // manager, a failure named in the banner, a cancel does nothing.
  void save_repair_sheet();
  void print_repair_sheet();
  // Opens the match-other-units sheet on the reference unit's own settings
  // (closing the filed standards sheet) and offers the standards filed for
  // its model and firmware.
  void match_others(const std::string& uid);
  // The other listed units as the sheet offers them against `of`, each with
  // why it cannot take the template; the reference unit is never one.
  std::vector<TemplateCandidate> candidates(const tasks::template_::SettingsTemplate& of,
                                            const std::string& reference) const;
  // `key`: a filed standard's path; empty: the unit's own settings again,
  // as read when the sheet opened.
  void use_template(const std::string& key);
  // Tries (a dry run) or applies the template on the chosen units; after an
  // apply every unit with a change that did not already match is read again.
  void run_template(bool dry_run);
  // Files the template as a standard; the sheet then uses the filed copy.
  void file_template_as_standard();
  // A unit of the open match-other-units sheet chosen or left out by the
  // technician; nothing while the sheet is closed.
  void choose_template_unit(const std::string& uid, bool chosen);
  // The match-other-units sheet closed by the technician.
  void close_template_sheet() { set_template_sheet(std::nullopt); }
  // The sheet's units offered again as the units listed changed: a unit whose
  // identity was read after the sheet opened is offered, and chosen, once it
  // fits. Nothing changes while a step runs.
  void note_fixtures_changed();
  void show_standards();
  // Reads the captures folder and the filed standards into the open sheet.
  QCoro::Task<> reload_standards();
  // The open sheet asks "Forget this standard?" about `standard`, or asks
  // nothing any more (the technician cancelled); nothing while it is closed.
  void ask_delete_standard(const tasks::template_::SavedTemplate& standard);
  void cancel_delete_standard();
  // Deletes the standard's file (the sheet's question goes at once) and reloads the list.
  void delete_standard(const std::string& path);
  // The filed standards sheet closed by the technician.
  void close_standards() { set_standards(std::nullopt); }
  // The folder of the first filed standard, else the captures folder.
  void reveal_standards_folder();

 Q_SIGNALS:
  void compare_offer_changed();
  void compare_window_request_changed();
  void finish_changed();
  void template_sheet_changed();
  void repair_sheet_changed();
  void template_client_changed();
  void standards_changed();

 private:
  // The writers of the fields above that only this model's own work
  // changes: its alone (tests through their own TestAccess).
  friend struct TestAccess;
  void set_finish(const std::optional<FinishState>& value) {
    if (store_changed(finish_, value)) Q_EMIT finish_changed();
  }
  void set_repair_sheet(const std::optional<RepairSheetState>& value) {
    if (store_changed(repair_sheet_, value)) Q_EMIT repair_sheet_changed();
  }
  void set_compare_offer(const std::shared_ptr<CompareState>& value) {
    if (store_changed(compare_offer_, value)) Q_EMIT compare_offer_changed();
  }
  void set_template_sheet(const std::optional<TemplateState>& value) {
    if (store_changed(template_sheet_, value)) Q_EMIT template_sheet_changed();
  }
  void set_standards(const std::optional<StandardsState>& value) {
    if (store_changed(standards_, value)) Q_EMIT standards_changed();
  }
  void set_compare_window_request(int value) {
    if (store_changed(compare_window_request_, value)) Q_EMIT compare_window_request_changed();
  }
  void set_template_client(const LineClientPtr& value) {
    if (store_changed(template_client_, value)) Q_EMIT template_client_changed();
  }

  // Lets go of this feature's work when its line is let go or released to
  // quit (line_let_go.hpp); in src/repair/line_let_go.cpp.
  void follow_line_let_go();
  void let_go_of_line(LineLetGo& going);
  // Names its holds of the line with the core (src/repair/line_holds.cpp).
  void name_line_holds();
  CoreActions& actions_;
  const CoreFacts& facts_;
  const Readings& readings_;
  ReadingModel& reading_;
  WatchModel& watch_;
  std::shared_ptr<CompareState> compare_offer_;
  int compare_window_request_{0};
  std::optional<FinishState> finish_;
  std::optional<TemplateState> template_sheet_;
  std::optional<RepairSheetState> repair_sheet_;
  LineClientPtr template_client_;
  std::optional<StandardsState> standards_;
};

}  // namespace veltrix::appmodel
