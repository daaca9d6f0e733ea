// AssistantConnections: statuses, connect and disconnect through the
// registration, the opening of a step's link or file, and the nudge rule.

#include "veltrix/appmodel/assistant/assistant_connections.hpp"

#include <qcoro/qcorofuture.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QPointer>
#include <QtCore/QUrl>
#include <algorithm>

#include "failure_text.hpp"
#include "line_answer.hpp"
#include "veltrix/appmodel/assistant/assistant_server_location.hpp"
#include "veltrix/appmodel/core_facts.hpp"
#include "veltrix/appmodel/model_services.hpp"
#include "veltrix/appmodel/setting_keys.hpp"
#include "veltrix/appmodel/settings.hpp"

namespace veltrix::appmodel {
namespace {

using assistants::Assistant;

// Uses the "AppModel" translation context, the same one the banner's sentence uses, so the texts
// are looked up there and not under this class's name.
QString assistant_text(const char* text) { return QCoreApplication::translate("AppModel", text); }

// A status that does not say whether it is connected counts as not connected.
bool connected(const assistants::Status& status) { return status.connected.value_or(false); }

}  // namespace

// Each function keeps its own copy of the server, so the registration stays usable after the
// argument is gone.
AssistantRegistration AssistantRegistration::of(const client::AssistantServer& server) {
  return {[server] { return server.status(); }, [server](Assistant kind) { return server.connect(kind); },
          [server](Assistant kind) { return server.disconnect(kind); }};
}

// Becomes a child of the owner, which both ends its life and lets assistant_connections find it
// again. Without a server the object still exists, but refreshing, connecting, disconnecting and
// the nudge do nothing.
AssistantConnections::AssistantConnections(AssistantModel& owner, std::optional<client::AssistantServer> server,
                                           AssistantRegistration registration)
    : QObject(&owner),
      owner_(owner),
      services_(owner.services()),
      facts_(owner.facts()),
      server_(std::move(server)),
      registration_(std::move(registration)) {
  setObjectName(QStringLiteral("assistantConnections"));
}

std::vector<assistants::Status> AssistantConnections::shown() const {
  std::vector<assistants::Status> installed;
  std::ranges::copy_if(statuses(), std::back_inserter(installed), &assistants::Status::installed);
  return installed;
}

bool AssistantConnections::any_connected() const { return std::ranges::any_of(statuses(), connected); }

// The kind Other is left out, so such an entry alone does not count as an installed assistant and
// cannot bring up the nudge.
bool AssistantConnections::any_installed() const {
  return std::ranges::any_of(statuses(), [](const assistants::Status& status) {
    return status.installed && status.assistant != Assistant::Other;
  });
}

// Returns a copy, which stays valid when a refresh replaces the list.
std::optional<assistants::Status> AssistantConnections::status_of(Assistant kind) const {
  const auto found = std::ranges::find(statuses(), kind, &assistants::Status::assistant);
  if (found == statuses().end()) return std::nullopt;
  return *found;
}

bool AssistantConnections::quitting() const { return facts_ && facts_->quitting(); }

// Without facts the default temperature unit is used, so a failure can be worded even when the
// core has not been set.
std::string AssistantConnections::failure_text(const std::exception_ptr& failure) const {
  return appmodel::failure_text(facts_ ? facts_->temperature_unit() : client::TemperatureUnit(), failure);
}

// Catches its own failure and keeps it as the status error, so callers that await it see no
// exception. A failed refresh leaves the previous statuses standing; a good one replaces them and
// clears the error.
QCoro::Task<> AssistantConnections::refresh() {
  if (!server_) co_return;
  QPointer<AssistantConnections> self(this);
  std::vector<assistants::Status> list;
  std::exception_ptr failure;
  try {
    auto asking = answer_of(registration_.status());
    list = co_await asking;
  } catch (...) {
    failure = std::current_exception();
  }
  // The object may have been deleted or replaced while the answer was awaited.
  if (!self) co_return;
  if (failure) {
    set_status_error(failure_text(failure));
  } else {
    set_statuses(list);
    set_status_error(std::nullopt);
  }
}

// Marks the assistant busy, does the work and clears the mark again, whether the work succeeded or
// threw. A failure goes to the owner's error, not to the status error.
void AssistantConnections::run(Assistant kind, std::function<QCoro::Task<>()> work) {
  set_busy(kind);
  // This lambda captures nothing and takes all it needs as parameters. The closure is gone at the
  // end of the statement while the coroutine may still be suspended; parameters are kept in its
  // frame, captures would dangle.
  [](QPointer<AssistantConnections> self, std::function<QCoro::Task<>()> work) -> QCoro::Task<> {
    std::exception_ptr failure;
    try {
      auto working = work();
      co_await working;
    } catch (...) {
      failure = std::current_exception();
    }
    if (!self) co_return;
    if (failure) self->owner_.note_error(self->failure_text(failure));
    self->set_busy(std::nullopt);
  }(QPointer<AssistantConnections>(this), std::move(work));
}

void AssistantConnections::connect(Assistant kind) {
  if (!server_) return;
  // Here captures are fine, because run keeps the closure in its own coroutine's frame until the
  // work is over. The first use of self comes before any suspension, so it needs no test.
  run(kind, [self = QPointer<AssistantConnections>(this), kind]() -> QCoro::Task<> {
    auto connecting = answer_of(self->registration_.connect(kind));
    const assistants::Step step = co_await connecting;
    // Answered while the bench quits: nothing more opens.
    if (!self || self->quitting()) co_return;
    // The answer decides what follows: a link or file is opened, a snippet is kept for showing,
    // and a finished step marks this assistant as just connected. Other answers lead straight to
    // the refresh.
    if (const auto* open = std::get_if<assistants::step::Open>(&step)) {
      self->open(open->target);
    } else if (const auto* snippet = std::get_if<assistants::step::Snippet>(&step)) {
      self->set_snippet(snippet->text);
    } else if (std::holds_alternative<assistants::step::Done>(step)) {
      self->set_just_connected(kind);
    }
    // The statuses are asked for again rather than set from the step, since the step does not
    // prove that the assistant is now connected.
    auto refreshing = self->refresh();
    co_await refreshing;
  });
}

void AssistantConnections::disconnect(Assistant kind) {
  if (!server_) return;
  run(kind, [self = QPointer<AssistantConnections>(this), kind]() -> QCoro::Task<> {
    auto disconnecting = answer_of(self->registration_.disconnect(kind));
    const assistants::Step step = co_await disconnecting;
    if (!self || self->quitting()) co_return;
    // The assistant cannot be disconnected from here in this case, so its kind is kept for the
    // user to be told to do it by hand.
    if (std::holds_alternative<assistants::step::Manual>(step)) self->set_manual_disconnect(kind);
    // Cleared only for the same assistant; disconnecting one leaves the mark of another just
    // connected.
    if (self->just_connected() == kind) self->set_just_connected(std::nullopt);
    auto refreshing = self->refresh();
    co_await refreshing;
  });
}

// Decides after a scan whether to suggest connecting an assistant. It stops early without a
// server, while the nudge is showing, or once it has been answered for good.
void AssistantConnections::note_scan() {
  if (!server_ || show_nudge()) return;
  if (services_ && services_->settings->flag(setting_keys::kAssistantNudgeAnswered).value_or(false)) return;
  [](QPointer<AssistantConnections> self) -> QCoro::Task<> {
    auto refreshing = self->refresh();
    co_await refreshing;
    if (!self) co_return;
    // Installed but none connected shows the nudge. One already connected stores the answer, so
    // later scans stop before asking. With none installed and none connected nothing is stored,
    // and the next scan looks again.
    if (self->any_installed() && !self->any_connected())
      self->set_show_nudge(true);
    else if (self->any_connected() && self->services_)
      self->services_->settings->set(setting_keys::kAssistantNudgeAnswered, true);
  }(QPointer<AssistantConnections>(this));
}

// The answer is written to the settings, so it also holds for later runs.
void AssistantConnections::answer_nudge() {
  set_show_nudge(false);
  if (services_) services_->settings->set(setting_keys::kAssistantNudgeAnswered, true);
}

void AssistantConnections::open(const std::string& text) {
  const QString target = QString::fromStdString(text);
  // A leading slash means a file path. Built as a local file, a name such as /tmp/a#b keeps its #
  // as part of the path, where URL parsing would cut it off as a fragment. Anything else must pass
  // strict URL parsing.
  const QUrl url = target.startsWith(QLatin1Char('/')) ? QUrl::fromLocalFile(target) : QUrl(target, QUrl::StrictMode);
  if (!url.isValid()) {
    owner_.note_error(assistant_text("Could not open %1.").arg(target).toStdString());
    return;
  }
  if (services_) services_->platform->open_url(url);
}

AssistantConnections& install_assistant_connections(AssistantModel& owner,
                                                    std::optional<client::AssistantServer> server,
                                                    AssistantRegistration registration) {
  // The earlier object is deleted first, so the lookup below finds just one. References to it
  // handed out before are no longer valid. Deleting a null result is harmless.
  delete owner.findChild<AssistantConnections*>(QString(), Qt::FindDirectChildrenOnly);
  return *new AssistantConnections(owner, std::move(server), std::move(registration));
}

// Creates the object on first use and returns the same one afterwards, unless
// install_assistant_connections has put another in its place. The search for the server therefore
// runs once per created object.
AssistantConnections& assistant_connections(AssistantModel& owner) {
  if (auto* found = owner.findChild<AssistantConnections*>(QString(), Qt::FindDirectChildrenOnly)) return *found;
  std::optional<client::AssistantServer> server =
      locate_assistant_server(QCoreApplication::applicationDirPath(), QProcessEnvironment::systemEnvironment());
  // With no server the registration stays default-made and must not be called; the server_ tests
  // in the methods see to that. It is built before the server is moved from.
  AssistantRegistration registration = server ? AssistantRegistration::of(*server) : AssistantRegistration{};
  return *new AssistantConnections(owner, std::move(server), std::move(registration));
}

// The first scan may be what creates the connections.
void AssistantModel::note_scan() { assistant_connections(*this).note_scan(); }

}  // namespace veltrix::appmodel
