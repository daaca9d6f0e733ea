// What a unit could add to the parameter library: each unit's export of its
// own manufacturer parameters, the offer made once per manufacturer and
// model, and the answers: a saved table, a proposal on the library's
// repository, or a dismissal, remembered in the settings. Beside it, a
// unit's model file captured, saved or proposed the same way.

#include <qcoro/qcorofuture.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QPointer>
#include <vector>

#include "answer_while.hpp"
#include "field_edits.hpp"
#include "line_answer.hpp"
#include "line_of.hpp"
#include "pids/saved_text.hpp"
#include "veltrix/appmodel/core_actions.hpp"
#include "veltrix/appmodel/core_facts.hpp"
#include "veltrix/appmodel/library/library_model.hpp"
#include "veltrix/appmodel/model_services.hpp"
#include "veltrix/appmodel/pids/contribution.hpp"
#include "veltrix/appmodel/pids/pid_library_repository.hpp"
#include "veltrix/appmodel/platform_services.hpp"
#include "veltrix/appmodel/setting_keys.hpp"
#include "veltrix/appmodel/settings.hpp"
#include "veltrix/client/knowledge/pid_export.hpp"
#include "veltrix/client/knowledge/profile_export.hpp"
#include "veltrix/client/line/library_line.hpp"

namespace veltrix::appmodel {

namespace {

using knowledge::export_::PidExport;

// Holds an export per unit, filled by refresh_pid_export, and works out the offer from it on
// demand: pid_offer hides an export that is not proposable or whose key is already in the answered
// set. Saving, proposing and dismissing end in mark_answered, which updates that set and the
// settings together. Saving and proposing check the held export first and then ask the line for
// the file's text, so an answer that never comes leaves the offer standing. A model file goes a
// shorter way: contribute_profile keeps a capture with its text, and export_profile or
// propose_profile uses it and then clears it.
QString translated(const char* text) { return QCoreApplication::translate("AppModel", text); }

const QString kJsonFilter = QStringLiteral("JSON (*.json)");

// Puts a text too long for a link on the clipboard instead.
Contribution::Overflow to_clipboard(const std::shared_ptr<PlatformServices>& platform) {
  // The callable shares ownership of the platform, so it can still be called after this function
  // has returned.
  return [platform](const std::string& file) {
    platform->copy_to_clipboard(QString::fromStdString(file));
  };
}

}  // namespace

QCoro::Task<> LibraryModel::refresh_pid_export(std::string unit) {
  const std::string uid = unit;  // the caller's text may go while this waits
  LineOf<client::LibraryLine> line = actions_.client();
  if (!line) co_return;
  ModelGuard held = actions_.guard();
  auto asked = heard_while(held, line->export_pids(uid, true));
  std::optional<Heard<PidExport>> found = co_await asked;
  // Nothing heard is not the same as a failed read: here the export held before stays as it was,
  // while a failure goes on and replaces it.
  if (!found) co_return;
  // No export rather than a stale one when it fails; nothing is shown.
  set_pid_export(uid, std::move(found->answer));
}

std::optional<PidExport> LibraryModel::pid_offer(const std::string& uid) const {
  auto found = pid_exports().find(uid);
  if (found == pid_exports().end()) return std::nullopt;
  const PidExport& pids = found->second;
  // The answer is looked up by the export's key, not by the unit: once one unit's offer is
  // answered, another unit whose export gives the same key has no offer either.
  if (!client::is_proposable(pids) || answered_pid_offers().contains(client::offer_key(pids)))
    return std::nullopt;
  return pids;
}

void LibraryModel::read_answered_pid_offers() {
  // With nothing stored, the set in memory is left as it is.
  if (auto offers = actions_.services().settings->texts(setting_keys::kAnsweredPidOffers))
    set_answered_pid_offers(std::set<std::string>(offers->begin(), offers->end()));
}

void LibraryModel::mark_answered(const std::string& key) {
  // The set is changed first because the stored list is built from it; a key answered twice is
  // held once.
  set_answered_pid_offers(with(answered_pid_offers(), key));
  // A set is already in ascending order.
  const std::vector<std::string> sorted(answered_pid_offers().begin(),
                                        answered_pid_offers().end());
  // The whole list is written, not just the new key, in the form read_answered_pid_offers reads
  // back.
  actions_.services().settings->set(setting_keys::kAnsweredPidOffers, sorted);
}

void LibraryModel::dismiss_pid_offer(const std::string& uid) {
  auto found = pid_exports().find(uid);
  // The key comes from the held export, so dismissing a unit that has none does nothing.
  if (found != pid_exports().end()) mark_answered(client::offer_key(found->second));
}

std::string LibraryModel::export_panel_message(const PidExport& pids) {
  // The two messages count different lists: an export with 3 described and 5 wanted parameters
  // that is not questions only says 3.
  if (client::is_questions_only(pids))
    return translated("%1 parameters this fixture lists but will not describe, as a manufacturer-pids/ "
              "file. The unit's UID is not included.")
        .arg(pids.file.wanted.size())
        .toStdString();
  return translated("%1 parameters this fixture described that the library lacks, as a "
            "manufacturer-pids/ file. The unit's UID is not included.")
      .arg(pids.file.pids.size())
      .toStdString();
}

void LibraryModel::export_pids(const std::string& uid) {
  LineOf<client::LibraryLine> line = actions_.client();
  auto found = pid_exports().find(uid);
  // Looser than the check in pid_offer: an export that is not empty can be saved even when its
  // offer was already answered.
  if (!line || found == pid_exports().end() || client::is_empty(found->second)) return;
  // A copy, because a refresh or a line let go can replace the held exports while the task runs,
  // and the iterator would then point at nothing.
  const PidExport pids = found->second;
  std::optional<std::string> name;
  // The name the library already uses for this manufacturer comes first; a name is suggested only
  // without a library or without such a file in it.
  if (auto library = pid_library()) name = library->file_for(pids.manufacturer_id);
  if (!name) name = client::suggested_file_name(pids);
  actions_.run([this, line, uid, pids, name = *name]() -> QCoro::Task<> {
    auto chosen = actions_.services().platform->choose_save_file_explained(
        translated("Export Manufacturer PIDs"), QString::fromStdString(export_panel_message(pids)),
        QString::fromStdString(name), kJsonFilter);
    if (!chosen) co_return;  // cancelled: the offer stays unanswered
    QPointer<LibraryModel> self(this);
    ModelGuard held = actions_.guard();
    auto asked = answer_while(held, line->export_pids_file(uid, true));
    std::optional<std::string> text = co_await asked;
    if (!self || !text) co_return;
    // A failed write throws, so the file is not revealed and the offer is not marked as answered.
    write_saved_text(chosen->toStdString(), *text);
    actions_.services().platform->reveal_in_file_manager(*chosen);
    mark_answered(client::offer_key(pids));
  });
}

void LibraryModel::propose_pids(const std::string& uid) {
  LineOf<client::LibraryLine> line = actions_.client();
  auto found = pid_exports().find(uid);
  if (!line || found == pid_exports().end() || !client::is_proposable(found->second)) return;
  const PidExport pids = found->second;
  actions_.run([this, line, uid, pids]() -> QCoro::Task<> {
    QPointer<LibraryModel> self(this);
    ModelGuard held = actions_.guard();
    auto asked = answer_while(held, line->export_pids_file(uid, true));
    std::optional<std::string> text = co_await asked;
    if (!self || !text) co_return;
    std::optional<std::string> existing;
    // Looked up after the wait, so the route follows the library as it stands when the link is
    // built.
    if (auto library = pid_library()) existing = library->file_for(pids.manufacturer_id);
    QUrl link =
        Contribution::url(pids, *text, pid_library_repository(), Contribution::route(pids, existing),
                          to_clipboard(actions_.services().platform));
    actions_.services().platform->open_url(link);
    // Opening the link counts as the answer; whether a proposal was then sent is not known here.
    mark_answered(client::offer_key(pids));
  });
}

void LibraryModel::contribute_profile(const std::optional<std::string>& asked) {
  // A unit named by the caller wins over the selected one, and the line is then the one for that
  // unit.
  const std::optional<std::string> uid = asked ? asked : facts_.selected_uid();
  if (!uid) return;
  LineOf<client::LibraryLine> line = actions_.client_for(*uid);
  if (!line) return;
  actions_.run([this, line, uid = *uid]() -> QCoro::Task<> {
    ModelGuard held = actions_.guard();
    auto capturing = answer_while(held, line->capture_profile(uid, true));
    std::optional<ProfileCapture> capture = co_await capturing;
    // A new capture replaces an earlier one; with no answer the earlier one stays.
    if (capture) set_profile_offer(std::move(*capture));
  });
}

void LibraryModel::export_profile() {
  if (!profile_offer()) return;
  const ProfileCapture capture = *profile_offer();  // as it is when asked
  actions_.run([this, capture]() -> QCoro::Task<> {
    const QString message =
        translated("%1: every DMX personality, every sensor's definition and the PIDs it lists, as a "
           "models/ file for the public library. The unit's UID is not included.")
            .arg(QString::fromStdString(capture.export_.model));
    auto chosen = actions_.services().platform->choose_save_file_explained(
        translated("Export Model File"), message,
        QString::fromStdString(client::suggested_file_name(capture.export_)), kJsonFilter);
    if (!chosen) co_return;  // cancelled: the capture stays for later
    // The capture carries its text, so no line is needed here. A failed write throws before the
    // capture is cleared, and it can be saved again.
    write_saved_text(chosen->toStdString(), capture.file);
    actions_.services().platform->reveal_in_file_manager(*chosen);
    set_profile_offer(std::nullopt);
  });
}

void LibraryModel::propose_profile() {
  if (!profile_offer() || !client::is_proposable(profile_offer()->export_)) return;
  QUrl link = Contribution::profile_url(profile_offer()->export_, profile_offer()->file,
                                        pid_library_repository(),
                                        to_clipboard(actions_.services().platform));
  actions_.services().platform->open_url(link);
  // Cleared last, since the link is built from the capture it drops.
  set_profile_offer(std::nullopt);
}

}  // namespace veltrix::appmodel
