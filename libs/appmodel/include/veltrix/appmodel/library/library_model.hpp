#pragma once
// LibraryModel: what the bench knows of a model: manufacturer parameter tables, the parameter
// library and its exports, model files, the behaviour check, the GDTF library and GDTF Share. Owned
// by the application model and reached through it (`model.library_model()`); each field has its
// change signal, and an equal write stays silent. GUI thread only.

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

#include "veltrix/appmodel/model_names.hpp"
#include "veltrix/appmodel/states/behaviour_state.hpp"
#include "veltrix/appmodel/states/gdtf_library_state.hpp"
#include "veltrix/appmodel/states/gdtf_state.hpp"
#include "veltrix/appmodel/states/pid_library_offer.hpp"
#include "veltrix/appmodel/states/pid_library_state.hpp"
#include "veltrix/appmodel/states/profile_capture.hpp"
#include "veltrix/appmodel/states/share_state.hpp"
#include "veltrix/appmodel/store_changed.hpp"
#include "veltrix/appmodel/task_handle.hpp"
#include "veltrix/client/line/client_error.hpp"
#include "veltrix/client/services/pid_library.hpp"
#include "veltrix/findings/behaviour/report.hpp"
#include "veltrix/knowledge/export/pid_export.hpp"
#include "veltrix/knowledge/quirks/known.hpp"

namespace veltrix::appmodel {

class AppModel;
class CoreActions;
class CoreFacts;
struct LineLetGo;
class KnowledgeModel;
class ReadingModel;
class Readings;

using PidExportsByUid = std::map<std::string, knowledge::export_::PidExport>;

class LibraryModel final : public QObject {
  Q_OBJECT

 public:
  // Acts through the core's actions and reads its facts, the readings and the knowledge model,
  // all made before it and kept for the core's life; an updated library
  // reads the selected unit again through the reading model (unless a
  // monitor holds the line: the core's line holds say), and each read unit's
  // export is asked for again after its read.
  LibraryModel(CoreActions& actions, const CoreFacts& facts,
               const Readings& readings, KnowledgeModel& knowledge, ReadingModel& reading)
      : actions_(actions),
        facts_(facts),
        readings_(readings),
        knowledge_(knowledge),
        reading_(reading) {
    follow_line_let_go();
    follow_reading();
    read_answered_pid_offers();
  }


  // each unit's manufacturer-parameter export
  const PidExportsByUid& pid_exports() const { return pid_exports_; }
  // parameter-export offers already answered (user default "answeredPidOffers")
  const std::set<std::string>& answered_pid_offers() const { return answered_pid_offers_; }
  // a newer parameter library on offer
  const std::optional<PidLibraryOffer>& pid_library_offer() const { return pid_library_offer_; }
  // the running parameter-library check
  const std::optional<TaskHandle>& pid_library_check() const { return pid_library_check_; }
  // the last "pid-library-" error, shown as a notice
  const std::optional<ClientError>& pid_library_stale() const { return pid_library_stale_; }
  // the technician hid that notice
  bool pid_library_stale_hidden() const { return pid_library_stale_hidden_; }
  // a captured model file waiting to be saved or proposed
  const std::optional<ProfileCapture>& profile_offer() const { return profile_offer_; }
  // the parameter library sheet
  const std::optional<PidLibraryState>& pid_library_sheet() const { return pid_library_sheet_; }
  // the behaviour check sheet
  const std::optional<BehaviourState>& behaviour() const { return behaviour_; }
  // a unit's GDTF sheet
  const std::optional<GdtfState>& gdtf() const { return gdtf_; }
  // the GDTF library sheet
  const std::optional<GdtfLibraryState>& gdtf_library() const { return gdtf_library_; }
  // the GDTF Share sheet
  const std::optional<ShareState>& share() const { return share_; }

  // --- the sheets, offers and notices as the technician edits and closes them
  // The newer parameter library's offer put off ("Later"): asked again at
  // the next check.
  void dismiss_pid_library_offer() { set_pid_library_offer(std::nullopt); }
  // The stale library notice hidden by the technician ("Later") until the
  // next stale error.
  void hide_pid_library_stale() { set_pid_library_stale_hidden(true); }
  // The captured model file's sheet closed, the file neither saved nor
  // proposed.
  void close_profile_offer() { set_profile_offer(std::nullopt); }
  // The table the open parameter library sheet shows opened (none: no
  // table); nothing while the sheet is closed.
  // Changed in place: the sheet's listing (a brand's table may name some
  // thirty thousand parameters) is neither copied nor compared.
  void expand_pid_table(const std::optional<std::string>& path) {
    if (!pid_library_sheet_ || pid_library_sheet_->expanded == path) return;
    pid_library_sheet_->expanded = path;
    Q_EMIT pid_library_sheet_changed();
  }
  // The parameter library sheet closed by the technician.
  void close_pid_library_sheet() { set_pid_library_sheet(std::nullopt); }
  // The behaviour check sheet closed by the technician.
  void close_behaviour() { set_behaviour(std::nullopt); }
  // A unit's GDTF sheet closed by the technician.
  void close_gdtf() { set_gdtf(std::nullopt); }
  // The GDTF Share sheet as the technician types into it; nothing unless it
  // is the opening still shown (`id`).
  void edit_share(const ShareState& sheet) {
    if (share_ && share_->id == sheet.id) set_share(sheet);
  }

  // --- connecting and adopting a line
  QCoro::Task<> load_manufacturer_pids(LineClientPtr client);

  // --- line state, rollups, knowledge and complaints
  QCoro::Task<> refresh_all_gdtf();
  QCoro::Task<> refresh_pid_export(std::string uid);

  // --- behaviour check
  // Opens the sheet for the unit (none: the selected one) and runs its check.
  void show_behaviour(const std::optional<std::string>& uid);
  // Puts the report on the clipboard as plain text, replacing what it held.
  void copy_behaviour(const findings::behaviour::BehaviourReport& report,
                      const knowledge::quirks::KnownBehaviour& known);

  // --- manufacturer parameter tables, the parameter library, exports and offers
  // Whether connecting looks for a newer parameter library (a setting, on
  // unless turned off), and when the last look was made as stored: seconds
  // since 1970, none when nothing or no number is stored.
  bool checks_pid_library() const;
  void set_checks_pid_library(bool on);
  std::optional<double> pid_library_checked_at() const;
  void check_pid_library();
  void check_pid_library_now();
  void update_pid_library();
  void skip_pid_library();
  void show_pid_library();
  void show_pid_library_stale_for_capture();
  void note_pid_library_stale(const ClientError& error);
  // The library's folders, address and time limit; none without a user folder.
  std::optional<client::PidLibrary> pid_library() const;
  // The installed library's version as the settings window shows it, "YYYYMMDD.N";
  // none without library settings, without a version-stamped library, or when the
  // engine fails. One engine call; GUI thread.
  std::optional<std::string> pid_library_installed() const;
  // The stale notice's text; none without a stale error.
  std::optional<std::string> pid_library_stale_text() const;
  void export_pids(const std::string& uid);
  void propose_pids(const std::string& uid);
  static std::string export_panel_message(const knowledge::export_::PidExport& pids);
  std::optional<knowledge::export_::PidExport> pid_offer(const std::string& uid) const;
  void dismiss_pid_offer(const std::string& uid);
  // Remembers the offer key as answered, in the settings too.
  void mark_answered(const std::string& key);
  void contribute_profile(const std::optional<std::string>& uid);
  void export_profile();
  void propose_profile();

  // --- GDTF library and match, GDTF Share
  void show_gdtf(const std::optional<std::string>& uid);
  void show_gdtf_library(const std::optional<std::string>& returning_to);
  void close_gdtf_library();
  void choose_gdtf_folder();
  void choose_gdtf_files();
  void add_gdtf_files(const std::vector<std::string>& paths);
  void add_gdtf_samples();
  void reveal_gdtf_folder();
  // Reads the folder again into the open sheets, then rematches every unit
  // when asked; a failed read throws and changes nothing.
  QCoro::Task<> reload_gdtf(bool rematch);
  void show_share(const std::optional<std::string>& uid);
  void close_share();
  QCoro::Task<> load_catalogue(bool refresh);
  void share_refresh();
  void share_search();
  void share_sign_in();
  void share_sign_out();
  void share_fetch(std::uint64_t rid);
  QCoro::Task<> reload_share_held();

 Q_SIGNALS:
  void pid_exports_changed();
  void answered_pid_offers_changed();
  void pid_library_offer_changed();
  void pid_library_check_changed();
  void pid_library_stale_changed();
  void pid_library_stale_hidden_changed();
  void profile_offer_changed();
  void pid_library_sheet_changed();
  void behaviour_changed();
  void gdtf_changed();
  void gdtf_library_changed();
  void share_changed();

 private:
  // The writers of the fields above that only this model's own work
  // changes: its alone (tests through their own TestAccess).
  friend struct TestAccess;
  void set_answered_pid_offers(const std::set<std::string>& value) {
    if (store_changed(answered_pid_offers_, value)) Q_EMIT answered_pid_offers_changed();
  }
  void set_pid_library_stale(const std::optional<ClientError>& value) {
    if (store_changed(pid_library_stale_, value)) Q_EMIT pid_library_stale_changed();
  }
  void set_pid_exports(const PidExportsByUid& value) {
    if (store_changed(pid_exports_, value)) Q_EMIT pid_exports_changed();
  }
  // One unit's export alone (none removes it): the map holds every unit read.
  void set_pid_export(const std::string& uid, std::optional<knowledge::export_::PidExport> value) {
    if (store_entry_changed(pid_exports_, uid, std::move(value))) Q_EMIT pid_exports_changed();
  }
  void set_pid_library_check(const std::optional<TaskHandle>& value) {
    if (store_changed(pid_library_check_, value)) Q_EMIT pid_library_check_changed();
  }
  void set_gdtf_library(const std::optional<GdtfLibraryState>& value) {
    if (store_changed(gdtf_library_, value)) Q_EMIT gdtf_library_changed();
  }
  void set_pid_library_offer(const std::optional<PidLibraryOffer>& value) {
    if (store_changed(pid_library_offer_, value)) Q_EMIT pid_library_offer_changed();
  }
  void set_pid_library_stale_hidden(bool value) {
    if (store_changed(pid_library_stale_hidden_, value)) Q_EMIT pid_library_stale_hidden_changed();
  }
  void set_profile_offer(const std::optional<ProfileCapture>& value) {
    if (store_changed(profile_offer_, value)) Q_EMIT profile_offer_changed();
  }
  void set_pid_library_sheet(const std::optional<PidLibraryState>& value) {
    if (store_changed(pid_library_sheet_, value)) Q_EMIT pid_library_sheet_changed();
  }
  void set_behaviour(const std::optional<BehaviourState>& value) {
    if (store_changed(behaviour_, value)) Q_EMIT behaviour_changed();
  }
  void set_gdtf(const std::optional<GdtfState>& value) {
    if (store_changed(gdtf_, value)) Q_EMIT gdtf_changed();
  }
  void set_share(const std::optional<ShareState>& value) {
    if (store_changed(share_, value)) Q_EMIT share_changed();
  }
  // The offers answered in earlier runs, read from the settings once, as the model is made
  // (src/pids/pid_exports.cpp).
  void read_answered_pid_offers();

  // Lets go of this feature's work when its line is let go or released to
  // quit (line_let_go.hpp); in src/library/line_let_go.cpp.
  void follow_line_let_go();
  void let_go_of_line(LineLetGo& going);
  // After each read, the unit's export again (src/pids/follow_reading.cpp).
  void follow_reading();
  CoreActions& actions_;
  const CoreFacts& facts_;
  const Readings& readings_;
  KnowledgeModel& knowledge_;
  ReadingModel& reading_;
  PidExportsByUid pid_exports_;
  std::set<std::string> answered_pid_offers_;
  std::optional<PidLibraryOffer> pid_library_offer_;
  std::optional<TaskHandle> pid_library_check_;
  std::optional<ClientError> pid_library_stale_;
  bool pid_library_stale_hidden_{false};
  std::optional<ProfileCapture> profile_offer_;
  std::optional<PidLibraryState> pid_library_sheet_;
  std::optional<BehaviourState> behaviour_;
  std::optional<GdtfState> gdtf_;
  std::optional<GdtfLibraryState> gdtf_library_;
  std::optional<ShareState> share_;
};

}  // namespace veltrix::appmodel
