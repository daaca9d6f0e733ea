// The manufacturer parameter tables and the downloadable parameter library:
// the tables loaded into each adopted line, the check for a newer library
// (automatic once per connection, or on request), its offer, skipping and
// installing it, the notice of a stale library, and the library sheet.

#include <qcoro/qcorofuture.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QPointer>
#include <cstdlib>
#include <filesystem>

#include "answer_while.hpp"
#include "line_answer.hpp"
#include "line_of.hpp"
#include "veltrix/appmodel/core_actions.hpp"
#include "veltrix/appmodel/core_facts.hpp"
#include "veltrix/appmodel/library/library_model.hpp"
#include "veltrix/appmodel/model_services.hpp"
#include "veltrix/appmodel/line_holds.hpp"
#include "veltrix/appmodel/reading/reading_model.hpp"
#include "veltrix/appmodel/setting_keys.hpp"
#include "veltrix/appmodel/settings.hpp"
#include "veltrix/client/format/temperature_unit.hpp"
#include "veltrix/client/knowledge/library_version.hpp"
#include "veltrix/client/line/library_line.hpp"
#include "veltrix/client/line/serial_executor.hpp"
#include "veltrix/mcp/http/gate.hpp"

namespace veltrix::appmodel {

namespace {

using Update = client::PidLibrary::Update;

QString library_text(const char* text) { return QCoreApplication::translate("AppModel", text); }

// Whether an error is the library's own: its message id begins "pid-library-".
bool is_library_error(const ClientError& error) {
  return error.core() && error.core()->id().starts_with("pid-library-");
}

// The offer's version is the one the technician chose to skip. A stored
// text that is no version never hides an offer.
bool skipped(const Settings& settings, const Update& offer) {
  auto stored = settings.text(setting_keys::kSkippedPidLibraryVersion);
  if (!stored) return false;
  auto version = client::read_library_version(*stored);
  return version && *version == offer.available.version;
}

// A check succeeded (its caller has taken the stale notice away): the time is kept.
void checked_now(const ModelServices& services) {
  const auto now = services.clock->now().time_since_epoch();
  services.settings->set(setting_keys::kCheckedPidLibraryAt,
                                 std::chrono::duration<double>(now).count());
}

// The check the model was given, else the library's own.
using Ask = std::function<QFuture<std::optional<Update>>(const client::PidLibrary&)>;
Ask library_check(const ModelServices& services) {
  if (services.pid_library_check) return services.pid_library_check;
  return [](const client::PidLibrary& library) { return library.check(); };
}

// One check's answer: an offer (none: nothing newer) or the failure.
struct Checked {
  std::optional<Update> offer;
  std::optional<ClientError> failure;
};

QCoro::Task<Checked> check_once(Ask ask, client::PidLibrary library) {
  Checked checked;
  try {
    auto asked = answer_of(ask(library));
    checked.offer = co_await asked;
  } catch (...) {
    checked.failure = ClientError::from_current_exception();
  }
  co_return checked;
}

// "PID tables: " and what went wrong.
std::string tables_failed(const std::exception_ptr& failure) {
  try {
    std::rethrow_exception(failure);
  } catch (...) {
    return library_text("PID tables: ").toStdString() +
           ClientError::from_current_exception().message();
  }
}

}  // namespace

std::optional<client::PidLibrary> LibraryModel::pid_library() const {
  return client::PidLibrary::for_application();
}

QCoro::Task<> LibraryModel::load_manufacturer_pids(LineClientPtr client) {
  LineOf<client::LibraryLine> line = client;
  ModelGuard held = actions_.guard();
  if (!line || !held.holds()) co_return;  // released to quit: nothing is loaded on it
  if (auto library = pid_library()) {
    auto loading = heard_while(held, line->load_pid_library(*library));
    auto loaded = co_await loading;
    if (!loaded) co_return;
    if (loaded->failure) {
      // The override folder is not tried once the library failed.
      actions_.set_error_message(tables_failed(loaded->failure));
      co_return;
    }
  }
  // The program's own tables win over the override folder.
  if (client::PidLibrary::bundled_dir()) co_return;
  const char* override_dir = std::getenv("VELTRIX_PID_TABLES");
  if (override_dir == nullptr || *override_dir == '\0') co_return;
  std::error_code ec;
  if (!std::filesystem::exists(override_dir, ec)) co_return;
  auto loading = heard_while(held, line->load_manufacturer_pids(override_dir));
  auto loaded = co_await loading;
  if (loaded && loaded->failure) actions_.set_error_message(tables_failed(loaded->failure));
}

bool LibraryModel::checks_pid_library() const {
  return actions_.services().settings->flag(setting_keys::kCheckPidLibraryUpdates) != false;
}

void LibraryModel::set_checks_pid_library(bool on) {
  actions_.services().settings->set(setting_keys::kCheckPidLibraryUpdates, on);
}

std::optional<double> LibraryModel::pid_library_checked_at() const {
  return actions_.services().settings->number(setting_keys::kCheckedPidLibraryAt);
}

void LibraryModel::check_pid_library() {
  if (pid_library_check()) pid_library_check()->cancel();
  set_pid_library_check(std::nullopt);
  set_pid_library_offer(std::nullopt);
  if (!checks_pid_library()) return;
  auto library = pid_library();
  if (!library) return;
  // The services are the core's, fixed for its life: there while this model is.
  QPointer<LibraryModel> self(this);
  const ModelServices* services = &actions_.services();
  TaskHandle check = start_task([self, services, library = *library,
                                 ask = library_check(actions_.services())](
                                    TaskHandle task) -> QCoro::Task<> {
    auto checking = check_once(ask, library);
    Checked checked = co_await checking;
    // A newer connection's check replaced this one: its answer is dropped.
    if (!self || task.cancelled()) co_return;
    if (checked.failure) {
      self->note_pid_library_stale(*checked.failure);
      co_return;
    }
    self->set_pid_library_stale(std::nullopt);
    checked_now(*services);
    if (checked.offer && !skipped(*services->settings, *checked.offer))
      self->set_pid_library_offer(PidLibraryOffer{std::move(*checked.offer)});
  });
  set_pid_library_check(check);
}

void LibraryModel::check_pid_library_now() {
  auto library = pid_library();
  if (!library) return;
  actions_.run([this, library = *library, ask = library_check(actions_.services())]() -> QCoro::Task<> {
    QPointer<LibraryModel> self(this);
    auto checking = check_once(ask, library);
    Checked checked = co_await checking;
    if (!self) co_return;
    if (checked.failure) {
      note_pid_library_stale(*checked.failure);
      throw *checked.failure;
    }
    set_pid_library_stale(std::nullopt);
    checked_now(actions_.services());
    // Asked for: a skipped version is offered again.
    if (checked.offer) {
      set_pid_library_offer(PidLibraryOffer{std::move(*checked.offer)});
    } else if (auto installed = library.installed()) {
      actions_.set_error_message(library_text("PID library %1 is current.")
                                   .arg(QString::fromStdString(installed->to_string()))
                                   .toStdString());
    } else {
      actions_.set_error_message(library_text("The PID library is current.").toStdString());
    }
  });
}

void LibraryModel::note_pid_library_stale(const ClientError& error) {
  if (!is_library_error(error)) return;
  set_pid_library_stale(error);
  set_pid_library_stale_hidden(false);
}

std::optional<std::string> LibraryModel::pid_library_stale_text() const {
  if (!pid_library_stale()) return std::nullopt;
  return facts_.temperature_unit().text(pid_library_stale()->core(),
                                        pid_library_stale()->message());
}

void LibraryModel::show_pid_library_stale_for_capture() {
  text::Args args{{"signed", "2026-09-12"}, {"expires", "2026-10-12"}};
  note_pid_library_stale(ClientError("", text::Message("pid-library-stale", args)));
}

void LibraryModel::update_pid_library() {
  auto offer = pid_library_offer();
  auto library = pid_library();
  LineOf<client::LibraryLine> line = actions_.client();
  if (!offer || !library || !line) return;
  set_pid_library_offer(std::nullopt);
  actions_.run([this, offer = *offer, library = *library, line]() -> QCoro::Task<> {
    ModelGuard held = actions_.guard();
    auto installing = answer_while(held, library.update(offer.update));
    auto installed = co_await installing;
    if (!installed) co_return;
    auto loading = answer_while(held, line->load_pid_library(library));
    auto loaded = co_await loading;
    if (!loaded || !facts_.selected_uid()) co_return;
    // A running monitor holds the line; its unit is read by the monitor.
    if (actions_.line_holds().holds("monitor")) co_return;
    auto rereading = reading_.snapshot(*facts_.selected_uid());
    co_await rereading;
  });
}

void LibraryModel::skip_pid_library() {
  auto offer = pid_library_offer();
  if (!offer) return;
  actions_.services().settings->set(setting_keys::kSkippedPidLibraryVersion,
                                  offer->update.available.version.to_string());
  set_pid_library_offer(std::nullopt);
}

void LibraryModel::show_pid_library() {
  auto library = pid_library();
  if (!library) {
    actions_.set_error_message(
        library_text("No table folder on this machine (no home directory).").toStdString());
    return;
  }
  PidLibraryState sheet;
  sheet.id = QUuid::createUuid();
  // Only shown, never waited on: a time after now is shown as stored.
  sheet.checked_at = actions_.services().settings->time(setting_keys::kCheckedPidLibraryAt,
                                                        std::chrono::system_clock::time_point::max());
  set_pid_library_sheet(sheet);
  const QUuid id = sheet.id;
  auto still_open = [id](const LibraryModel& model) {
    return model.pid_library_sheet() && model.pid_library_sheet()->id == id;
  };
  actions_.run(
      [this, library = *library, still_open]() -> QCoro::Task<> {
        if (!still_open(*this)) co_return;  // closed before it was listed: nothing asked
        QPointer<LibraryModel> self(this);
        const bool simulated = facts_.is_simulated();
        // Made whole in the background and handed over as it is: the GUI
        // thread neither copies nor compares a large table.
        using Listed = std::shared_ptr<const knowledge::library::Inventory>;
        auto listing = answer_of(client::in_background<Listed>([library, simulated] {
          return std::make_shared<const knowledge::library::Inventory>(library.inventory(simulated, "en"));
        }));
        auto inventory = co_await listing;
        if (!self || !still_open(*this)) co_return;
        PidLibraryState sheet = *pid_library_sheet();
        sheet.inventory = std::move(inventory);
        set_pid_library_sheet(sheet);
      },
      [this, still_open] {
        if (still_open(*this)) set_pid_library_sheet(std::nullopt);
      });
}

}  // namespace veltrix::appmodel
