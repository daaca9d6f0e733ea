// The GDTF Share sheet: the bench's account on the public GDTF Share, its
// catalogue, a shortlist of entries for the sheet's unit, search, and
// downloads into the GDTF folder. Each step runs on the line's client with
// its own progress text; its failure shows in the sheet, never in the
// banner. Steps may overlap: the sheet stays busy until the last one ends.
// Every answer lands only in the opening of the sheet it was asked for. The
// typed password goes to the engine and is cleared once signed in.

#include <qcoro/qcorofuture.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QPointer>
#include <map>
#include <vector>

#include "line_answer.hpp"
#include "line_of.hpp"
#include "listed_title.hpp"
#include "veltrix/appmodel/core_actions.hpp"
#include "veltrix/appmodel/core_facts.hpp"
#include "veltrix/appmodel/library/library_model.hpp"
#include "veltrix/appmodel/reading/readings.hpp"
#include "veltrix/client/line/library_line.hpp"

namespace veltrix::appmodel {

namespace {

// The line as the Share's calls reach it.
using ShareLine = LineOf<client::LibraryLine>;
using Work = std::function<QCoro::Task<>(ShareLine)>;

constexpr std::int64_t kSearchLimit = 50;

QString share_text(const char* text) { return QCoreApplication::translate("AppModel", text); }

// The words typed, without the spaces and tabs around them.
std::string trimmed(const std::string& text) {
  const auto first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// The opening of the sheet now shown; none without a sheet.
std::optional<QUuid> opening(const LibraryModel& library) {
  if (!library.share()) return std::nullopt;
  return library.share()->id;
}

// The model's writer of the sheet, handed to the steps below.
using ShareWriter = void (LibraryModel::*)(const std::optional<ShareState>&);

// Changes the sheet through `write` when it is still the opening `id`.
template <class Edit>
void edit_sheet(LibraryModel& library, const QUuid& id, ShareWriter write, Edit edit) {
  if (!library.share() || library.share()->id != id) return;
  ShareState sheet = *library.share();
  edit(sheet);
  (library.*write)(sheet);
}

// The steps running on each opening of the sheet, oldest first, with their
// progress texts. Steps can overlap (Return in a field starts one whatever
// runs), so the sheet stays busy until the last of them ends and shows the
// text of the newest still running.
struct RunningStep {
  std::uint64_t token;
  std::string progress;
};
std::map<QUuid, std::vector<RunningStep>>& running_steps() {
  static std::map<QUuid, std::vector<RunningStep>> running;
  return running;
}

std::uint64_t step_started(const QUuid& id, const std::string& progress) {
  static std::uint64_t next = 0;
  const std::uint64_t token = ++next;
  running_steps()[id].push_back({token, progress});
  return token;
}

// The progress text still to show once the step `token` ended; none when no
// step of the opening runs any more.
std::optional<std::string> step_ended(const QUuid& id, std::uint64_t token) {
  auto found = running_steps().find(id);
  if (found == running_steps().end()) return std::nullopt;
  std::erase_if(found->second, [token](const RunningStep& step) { return step.token == token; });
  if (found->second.empty()) {
    running_steps().erase(found);
    return std::nullopt;
  }
  return found->second.back().progress;
}

QCoro::Task<> run_step(QPointer<LibraryModel> model, QUuid id, std::uint64_t token, ShareLine line,
                       Work work, ShareWriter write) {
  std::optional<std::string> failure;
  try {
    auto working = work(line);
    co_await working;
  } catch (...) {
    failure = ClientError::from_current_exception().message();
  }
  const std::optional<std::string> still = step_ended(id, token);
  if (!model) co_return;
  edit_sheet(*model, id, write, [&](ShareState& sheet) {
    if (failure) sheet.error = failure;
    sheet.busy = still;
  });
}

// Runs one step of the sheet on the core's line `line`: its progress text
// shows, the last failure goes, and the step's own failure shows in the sheet.
void share_step(LibraryModel& model, ShareLine line, const QString& progress, Work work,
                ShareWriter write) {
  auto id = opening(model);
  if (!line || !id) return;
  const std::string text = progress.toStdString();
  edit_sheet(model, *id, write, [&](ShareState& sheet) {
    sheet.busy = text;
    sheet.error = std::nullopt;
  });
  run_step(&model, *id, step_started(*id, text), line, std::move(work), write);
}

// The shortlist of the sheet's unit, asked of the core's line now; a failure
// shows in the sheet and the step goes on. `core` outlives `model`.
QCoro::Task<> load_shortlist(QPointer<LibraryModel> model, const CoreActions* core, QUuid id,
                             ShareWriter write) {
  if (!model || !model->share() || model->share()->id != id || !model->share()->uid) co_return;
  ShareLine line = core->client();
  if (!line) co_return;
  const std::string uid = *model->share()->uid;
  std::optional<knowledge::share::Shortlist> shortlist;
  std::optional<std::string> failure;
  try {
    auto asked = answer_of(line->share_shortlist(uid));
    shortlist = co_await asked;
  } catch (...) {
    failure = ClientError::from_current_exception().message();
  }
  if (!model) co_return;
  edit_sheet(*model, id, write, [&](ShareState& sheet) {
    if (shortlist) sheet.shortlist = std::move(shortlist);
    if (failure) sheet.error = failure;
  });
}

}  // namespace

void LibraryModel::show_share(const std::optional<std::string>& asked) {
  if (!actions_.client()) return;
  std::optional<std::string> uid = asked;
  if (!uid && gdtf_library()) uid = gdtf_library()->returning_to;
  if (!uid) uid = facts_.selected_uid();
  // The shortlist and a download's check read the unit's snapshot.
  if (uid) {
    auto read = readings_.snapshots().find(*uid);
    if (read == readings_.snapshots().end() || !read->second) uid = std::nullopt;
  }
  const std::optional<std::string> title =
      uid ? listed_title(facts_.fixtures(), *uid) : std::nullopt;
  set_gdtf_library(std::nullopt);
  set_gdtf(std::nullopt);
  ShareState sheet;
  sheet.id = QUuid::createUuid();
  sheet.uid = uid;
  sheet.title = title;
  set_share(sheet);
  QPointer<LibraryModel> self(this);
  share_step(*this, actions_.client(), share_text("Reading this bench's account…"),
             [self, core = &actions_, id = sheet.id](ShareLine line) -> QCoro::Task<> {
               auto account_asked = answer_of(line->share_account());
               auto account = co_await account_asked;
               if (!self) co_return;
               edit_sheet(*self, id, &LibraryModel::set_share,
                          [&](ShareState& s) { s.account = account; });
               auto catalogue_asked = answer_of(line->share_cached_catalogue());
               auto catalogue = co_await catalogue_asked;
               if (!self) co_return;
               edit_sheet(*self, id, &LibraryModel::set_share,
                          [&](ShareState& s) { s.catalogue = catalogue; });
               if (!account.user) co_return;
               auto listing = load_shortlist(self, core, id, &LibraryModel::set_share);
               co_await listing;
             },
             &LibraryModel::set_share);
}

void LibraryModel::close_share() {
  // Any download of this opening that placed a file counts, not only the last.
  const bool placed = share() && share()->placed;
  set_share(std::nullopt);
  if (placed) actions_.run([this]() -> QCoro::Task<> { return reload_gdtf(true); });
}

QCoro::Task<> LibraryModel::load_catalogue(bool refresh) {
  ShareLine line = actions_.client();
  auto id = opening(*this);
  if (!line || !id) co_return;
  QPointer<LibraryModel> self(this);
  std::optional<session::ShareCatalogueSummary> catalogue;
  std::optional<std::string> failure;
  try {
    auto asked = answer_of(line->share_catalogue(refresh));
    catalogue = co_await asked;
  } catch (...) {
    failure = ClientError::from_current_exception().message();
  }
  if (!self) co_return;
  edit_sheet(*this, *id, &LibraryModel::set_share, [&](ShareState& sheet) {
    if (catalogue) sheet.catalogue = std::move(catalogue);
    if (failure) sheet.error = failure;
  });
}

void LibraryModel::share_sign_in() {
  if (!share() || share()->user.empty() || share()->password.empty()) return;
  // As typed now; the password is handed on and never kept elsewhere.
  const std::string user = share()->user;
  const std::string password = share()->password;
  QPointer<LibraryModel> self(this);
  share_step(*this, actions_.client(), share_text("Signing in…"),
             [self, core = &actions_, id = share()->id, user,
              password](ShareLine line) -> QCoro::Task<> {
               auto signing = answer_of(line->share_sign_in(user, password));
               auto account = co_await signing;
               if (!self) co_return;
               edit_sheet(*self, id, &LibraryModel::set_share, [&](ShareState& s) {
                 s.password.clear();
                 s.account = account;
               });
               auto catalogue = self->load_catalogue(false);
               co_await catalogue;
               auto listing = load_shortlist(self, core, id, &LibraryModel::set_share);
               co_await listing;
             },
             &LibraryModel::set_share);
}

void LibraryModel::share_sign_out() {
  if (!share()) return;
  QPointer<LibraryModel> self(this);
  share_step(*this, actions_.client(), share_text("Signing out…"),
             [self, id = share()->id](ShareLine line) -> QCoro::Task<> {
               auto leaving = answer_of(line->share_sign_out());
               co_await leaving;
               auto account_asked = answer_of(line->share_account());
               auto account = co_await account_asked;
               if (!self) co_return;
               edit_sheet(*self, id, &LibraryModel::set_share, [&](ShareState& s) {
                 s.account = account;
                 s.shortlist = std::nullopt;
                 s.hits = std::nullopt;
               });
             },
             &LibraryModel::set_share);
}

void LibraryModel::share_refresh() {
  if (!share()) return;
  QPointer<LibraryModel> self(this);
  share_step(*this, actions_.client(), share_text("Fetching the Share's catalog…"),
             [self, core = &actions_, id = share()->id](ShareLine) -> QCoro::Task<> {
               if (!self) co_return;
               auto catalogue = self->load_catalogue(true);
               co_await catalogue;
               auto listing = load_shortlist(self, core, id, &LibraryModel::set_share);
               co_await listing;
             },
             &LibraryModel::set_share);
}

void LibraryModel::share_search() {
  if (!share()) return;
  const std::string query = trimmed(share()->search);
  if (query.empty()) {
    edit_sheet(*this, share()->id, &LibraryModel::set_share,
               [](ShareState& s) { s.hits = std::nullopt; });
    return;
  }
  QPointer<LibraryModel> self(this);
  share_step(*this, actions_.client(), share_text("Searching the catalog…"),
             [self, id = share()->id, query](ShareLine line) -> QCoro::Task<> {
               auto searching = answer_of(line->share_search(query, kSearchLimit));
               auto hits = co_await searching;
               if (!self) co_return;
               edit_sheet(*self, id, &LibraryModel::set_share,
                          [&](ShareState& s) { s.hits = hits; });
               auto catalogue_asked = answer_of(line->share_cached_catalogue());
               auto catalogue = co_await catalogue_asked;
               if (!self) co_return;
               edit_sheet(*self, id, &LibraryModel::set_share,
                          [&](ShareState& s) { s.catalogue = catalogue; });
             },
             &LibraryModel::set_share);
}

void LibraryModel::share_fetch(std::uint64_t rid) {
  if (!share()) return;
  const std::optional<std::string> uid = share()->uid;  // none: fetched unchecked
  const bool keep = share()->keep_unconfirmed;
  QPointer<LibraryModel> self(this);
  share_step(*this, actions_.client(), share_text("Downloading…"),
             [self, id = share()->id, rid, uid, keep](ShareLine line) -> QCoro::Task<> {
               auto fetching = answer_of(line->share_fetch(rid, uid, keep));
               auto fetched = co_await fetching;
               if (!self) co_return;
               const bool placed = fetched.path.has_value();
               edit_sheet(*self, id, &LibraryModel::set_share, [&](ShareState& s) {
                 s.fetched = fetched;
                 s.placed = s.placed || placed;
               });
               if (!placed) co_return;
               auto reloading = self->reload_share_held();
               co_await reloading;
             },
             &LibraryModel::set_share);
}

QCoro::Task<> LibraryModel::reload_share_held() {
  auto id = opening(*this);
  if (!actions_.client() || !id) co_return;
  QPointer<LibraryModel> self(this);
  auto listing = load_shortlist(self, &actions_, *id, &LibraryModel::set_share);
  co_await listing;
  if (!self || !share() || share()->id != *id || !share()->hits) co_return;
  const std::string query = trimmed(share()->search);
  ShareLine line = actions_.client();
  if (query.empty() || !line) co_return;
  std::optional<std::vector<session::ShareSearchHit>> hits;
  try {
    auto searching = answer_of(line->share_search(query, kSearchLimit));
    hits = co_await searching;
  } catch (...) {
    // The results go; no error is shown.
  }
  if (self) edit_sheet(*this, *id, &LibraryModel::set_share, [&](ShareState& s) { s.hits = hits; });
}

}  // namespace veltrix::appmodel
