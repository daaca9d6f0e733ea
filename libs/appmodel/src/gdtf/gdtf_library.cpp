// The GDTF match sheet of a unit and the GDTF library sheet of the line's
// folder: filling them as the line reads the folder, rematching every unit
// read, pointing the line at another folder for this connection, copying
// files in, writing the simulator's samples, and showing the folder.

#include <qcoro/qcorofuture.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QPointer>

#include "answer_while.hpp"
#include "gdtf/gdtf_copy.hpp"
#include "line_answer.hpp"
#include "line_of.hpp"
#include "listed_title.hpp"
#include "veltrix/appmodel/core_actions.hpp"
#include "veltrix/appmodel/core_facts.hpp"
#include "veltrix/appmodel/knowledge/knowledge_model.hpp"
#include "veltrix/appmodel/library/library_model.hpp"
#include "veltrix/appmodel/model_services.hpp"
#include "veltrix/appmodel/reading/readings.hpp"
#include "veltrix/appmodel/sheet_opening.hpp"
#include "veltrix/client/line/library_line.hpp"

namespace veltrix::appmodel {

namespace {

QString gdtf_text(const char* text) { return QCoreApplication::translate("AppModel", text); }

// The unit's match as the model holds it; none when it has none.
std::optional<knowledge::gdtf::GdtfMatch> match_of(const KnowledgeModel& knowledge,
                                                   const std::string& uid) {
  auto found = knowledge.gdtf_matches().find(uid);
  if (found == knowledge.gdtf_matches().end()) return std::nullopt;
  return found->second;
}

// The line's GDTF folder and the files in it, read one after the other.
struct Folder {
  std::optional<std::string> dir;
  knowledge::gdtf::GdtfLibrary library;
};

// The line is taken by value, so the suspended coroutine has its own copy. A failure in either
// answer leaves through the awaiting caller, and no half-filled Folder is returned.
QCoro::Task<Folder> read_folder(LineOf<client::LibraryLine> line) {
  auto dir_asked = answer_of(line->gdtf_dir());
  Folder folder;
  folder.dir = co_await dir_asked;
  auto library_asked = answer_of(line->gdtf_library());
  folder.library = co_await library_asked;
  co_return folder;
}

// Changes the open match sheet through the model's writer `write` when it is
// still the opening that asked, not one opened again since for the same unit.
template <class Edit>
void edit_match_sheet(LibraryModel& library, std::uint64_t opening,
                      void (LibraryModel::*write)(const std::optional<GdtfState>&), Edit edit) {
  if (!library.gdtf() || library.gdtf()->opening != opening) return;
  // The edit works on a copy taken now, not when the answer was asked for, so fields other steps
  // filled meanwhile are kept.
  GdtfState sheet = *library.gdtf();
  edit(sheet);
  (library.*write)(sheet);
}

}  // namespace

// Shows the sheet at once with the unit and its title, then fills in the folder, the files and the
// match as each answer comes. Without a unit, a client or a listed title, nothing opens.
void LibraryModel::show_gdtf(const std::optional<std::string>& asked) {
  const std::optional<std::string> uid = asked ? asked : facts_.selected_uid();
  if (!uid || !actions_.client()) return;
  auto title = listed_title(facts_.fixtures(), *uid);
  if (!title) return;
  GdtfState sheet;
  sheet.opening = next_sheet_opening();
  sheet.uid = *uid;
  sheet.title = *title;
  // Must come before the task runs: edit_match_sheet drops every edit whose opening is not the one
  // shown.
  set_gdtf(sheet);
  actions_.run(
      [this, uid = *uid, opening = sheet.opening]() -> QCoro::Task<> {
        LineOf<client::LibraryLine> line = actions_.client();
        if (!line) co_return;
        ModelGuard held = actions_.guard();
        auto dir_asked = answer_while(held, line->gdtf_dir());
        // The outer optional is empty when the answer was dropped, which ends the task; the inner
        // one is empty when the line names no folder, which is stored as it is.
        std::optional<std::optional<std::string>> dir = co_await dir_asked;
        if (!dir) co_return;
        edit_match_sheet(*this, opening, &LibraryModel::set_gdtf,
                         [&](GdtfState& s) { s.dir = *dir; });
        auto library_asked = answer_while(held, line->gdtf_library());
        std::optional<knowledge::gdtf::GdtfLibrary> library = co_await library_asked;
        if (!library) co_return;
        edit_match_sheet(*this, opening, &LibraryModel::set_gdtf,
                         [&](GdtfState& s) { s.library = std::move(*library); });
        // refresh_gdtf hands back no match but stores it in the knowledge model, so match_of can
        // read it only after this wait.
        auto matching = answer_while(held, knowledge_.refresh_gdtf(uid));
        std::optional<bool> matched = co_await matching;
        if (!matched) co_return;
        edit_match_sheet(*this, opening, &LibraryModel::set_gdtf,
                         [&](GdtfState& s) { s.match = match_of(knowledge_, uid); });
      },
      [this, opening = sheet.opening] {
        // Closes the sheet only while it is this opening; one opened since stays.
        if (gdtf() && gdtf()->opening == opening) set_gdtf(std::nullopt);
      });
}

void LibraryModel::show_gdtf_library(const std::optional<std::string>& returning_to) {
  if (!actions_.client()) return;
  // The library sheet takes the match sheet's place; returning_to names the unit whose match sheet
  // close_gdtf_library opens again.
  set_gdtf(std::nullopt);
  GdtfLibraryState sheet;
  sheet.id = QUuid::createUuid();
  sheet.returning_to = returning_to;
  set_gdtf_library(sheet);
  // No rematch here: showing the folder changes neither which folder is used nor its files.
  actions_.run([this]() -> QCoro::Task<> { return reload_gdtf(false); },
               [this, id = sheet.id] {
                 if (gdtf_library() && gdtf_library()->id == id) set_gdtf_library(std::nullopt);
               });
}

void LibraryModel::close_gdtf_library() {
  if (!gdtf_library()) return;
  // Copied out first, because clearing the sheet on the next line destroys the value.
  const std::optional<std::string> returning_to = gdtf_library()->returning_to;
  set_gdtf_library(std::nullopt);
  // The check matters: given none, show_gdtf would fall back to the selected unit and open a sheet
  // nobody came from.
  if (returning_to) show_gdtf(returning_to);
}

// Reads the folder once and writes it to whichever of the two sheets is open. With `rematch` it
// then matches every unit read again, which callers ask for after the folder or its files changed.
QCoro::Task<> LibraryModel::reload_gdtf(bool rematch) {
  LineOf<client::LibraryLine> line = actions_.client();
  if (!line) co_return;
  ModelGuard held = actions_.guard();
  auto reading = answer_while(held, read_folder(line));
  std::optional<Folder> folder = co_await reading;
  if (!folder) co_return;
  // Looked up after the wait and not tied to an opening: a sheet opened meanwhile is filled too,
  // and one closed meanwhile is not brought back.
  if (gdtf()) {
    GdtfState sheet = *gdtf();
    sheet.dir = folder->dir;
    sheet.library = folder->library;
    set_gdtf(sheet);
  }
  if (gdtf_library()) {
    GdtfLibraryState sheet = *gdtf_library();
    sheet.dir = folder->dir;
    sheet.library = folder->library;
    sheet.loading = false;
    set_gdtf_library(sheet);
  }
  if (!rematch) co_return;
  auto rematching = answer_while(held, refresh_all_gdtf());
  std::optional<bool> rematched = co_await rematching;
  // The sheet may have closed or moved to another unit during the rematch, so it is fetched anew
  // and its own uid picks the match.
  if (!rematched || !gdtf()) co_return;
  GdtfState sheet = *gdtf();
  sheet.match = match_of(knowledge_, sheet.uid);
  set_gdtf(sheet);
}

QCoro::Task<> LibraryModel::refresh_all_gdtf() {
  // The uids are copied because the snapshots can change during the waits below, which could
  // invalidate an iterator into them. A unit first read after this point is not part of the round.
  std::vector<std::string> uids;
  for (const auto& [uid, snapshot] : readings_.snapshots()) uids.push_back(uid);
  QPointer<LibraryModel> self(this);
  for (const std::string& uid : uids) {
    // The model can be destroyed during a wait; the pointer is then null, and knowledge_ must not
    // be reached through `this`.
    if (!self) co_return;
    auto matching = knowledge_.refresh_gdtf(uid);  // does nothing without a client
    co_await matching;
  }
}

void LibraryModel::choose_gdtf_folder() {
  if (!actions_.client()) return;
  actions_.run([this]() -> QCoro::Task<> {
    std::optional<QString> start;
    if (gdtf_library() && gdtf_library()->dir) start = QString::fromStdString(*gdtf_library()->dir);
    const QString title = gdtf_text("Choose GDTF Folder");
    const QString message = gdtf_text(
        "The folder holding the .gdtf files the console uses. They are read, never changed.");
    const QString own_button;  // the chooser's own word
    const QString from = start.value_or(QString());
    auto chosen =
        actions_.services().platform->choose_folder_explained(title, message, own_button, from);
    if (!chosen) co_return;
    // Taken once the chooser has closed, so the folder goes to the line present then, not to the
    // one checked before it opened.
    LineOf<client::LibraryLine> line = actions_.client();
    if (!line) co_return;
    ModelGuard held = actions_.guard();
    // The line keeps the folder for this connection only.
    auto setting = answer_while(held, line->set_gdtf_dir(chosen->toStdString()));
    std::optional<bool> set = co_await setting;
    if (!set) co_return;
    // Another folder can change any unit's match, hence the rematch.
    auto reloading = reload_gdtf(true);
    co_await reloading;
  });
}

void LibraryModel::choose_gdtf_files() {
  actions_.run([this]() -> QCoro::Task<> {
    const QString title = gdtf_text("Add GDTF Files");
    const QString message = gdtf_text(
        "The .gdtf files to copy into the bench's folder. The originals are left where they are.");
    const QString own_button;  // the panel's own word
    const QString filter = gdtf_text("GDTF files (*.gdtf)");
    QStringList chosen = actions_.services().platform->choose_open_files_explained(
        title, message, own_button, filter, true);
    std::vector<std::string> paths;
    for (const QString& path : chosen) paths.push_back(path.toStdString());
    // Starts an action of its own, so this one ends without waiting for the copying. The client is
    // checked there, not here.
    if (!paths.empty()) add_gdtf_files(paths);
    co_return;
  });
}

void LibraryModel::add_gdtf_files(const std::vector<std::string>& paths) {
  std::vector<std::filesystem::path> kept;
  // Paths that are not GDTF files are dropped without a message; if none is left, nothing runs.
  for (const auto& path : paths)
    if (is_gdtf_path(path)) kept.emplace_back(path);
  if (kept.empty() || !actions_.client()) return;
  // `kept` is captured by value, since the task can outlast this call and its locals.
  actions_.run([this, kept]() -> QCoro::Task<> {
    LineOf<client::LibraryLine> line = actions_.client();
    if (!line) co_return;
    ModelGuard held = actions_.guard();
    auto folder_asked = answer_while(held, line->gdtf_dir());
    std::optional<std::optional<std::string>> folder = co_await folder_asked;
    if (!folder || !*folder) co_return;
    // Copied before the reload, so that the new files are listed and take part in the rematch.
    copy_gdtf_files(kept, **folder);
    auto reloading = reload_gdtf(true);
    co_await reloading;
  });
}

void LibraryModel::add_gdtf_samples() {
  LineOf<client::LibraryLine> line = actions_.client();
  if (!line) return;
  actions_.run([this, line]() -> QCoro::Task<> {
    ModelGuard held = actions_.guard();
    // Waited for before the reload, which would otherwise read the folder without the samples.
    auto writing = answer_while(held, line->gdtf_write_samples());
    auto written = co_await writing;
    if (!written) co_return;
    auto reloading = reload_gdtf(true);
    co_await reloading;
  });
}

void LibraryModel::reveal_gdtf_folder() {
  std::optional<std::string> dir;
  // The library sheet's folder comes first; the match sheet's is used when that sheet is closed or
  // has no folder. With neither, nothing is shown.
  if (gdtf_library() && gdtf_library()->dir)
    dir = gdtf_library()->dir;
  else if (gdtf())
    dir = gdtf()->dir;
  if (dir) actions_.services().platform->reveal_in_file_manager(QString::fromStdString(*dir));
}

}  // namespace veltrix::appmodel
