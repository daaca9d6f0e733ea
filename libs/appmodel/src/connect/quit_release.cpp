// Releasing the line before quitting: the core announces the release
// (line_let_go.hpp) and every feature stops its loops on the line, the
// engine ends what holds the line (monitor, sweep, walks, output) and says
// what did not end cleanly, which goes to the system log, and every lit
// identify is switched off. The program's quit handshake gives this the
// engine's release limit. With no line connected it only waits, within that
// limit, for an opening still in flight to be closed as it answers.

#include <qcoro/qcorofuture.h>

#include "connect/openings_settled.hpp"
#include "line_answer.hpp"
#include "veltrix/appmodel/connect/connect_model.hpp"
#include "veltrix/appmodel/core_actions.hpp"
#include "veltrix/appmodel/line_let_go.hpp"
#include "veltrix/appmodel/model_services.hpp"
#include "veltrix/appmodel/output/output_model.hpp"
#include "veltrix/appmodel/planted_fault.hpp"
#include "veltrix/appmodel/release_limit.hpp"
#include "veltrix/client/line/line_client.hpp"
#include "veltrix/client/line/serial_executor.hpp"
#include "veltrix/client/services/rig_connection.hpp"

namespace veltrix::appmodel {

void ConnectModel::prepare_quit() { (void)client::make_quit_thread(); }

std::optional<QFuture<std::vector<std::string>>> ConnectModel::begin_quit_release() {
  if (quit_release_) return quit_release_;
  // Marked first, whatever is connected: a guard taken before no longer
  // holds, so nothing that answers from here on acts, and a line or rig
  // whose opening answers from here on is let go unadopted.
  actions_.mark_quitting();
  if (widget_watch()) widget_watch()->cancel();
  if (replug_watch()) replug_watch()->abandon();
  if (!actions_.client()) return std::nullopt;
  // Every feature ends its loops and waits (the monitors' polls, the
  // identify walk, a running scan, a pending re-hold ...) and keeps what it
  // shows.
  LineLetGo going;
  going.epoch = actions_.connection_epoch();
  going.quitting = true;
  actions_.let_line_go(going);
  for (const std::function<void()>& step : going.last) step();

  std::function<std::vector<std::string>()> release;
  if (std::shared_ptr<client::RigConnection> rig = actions_.rig_client())
    release = [rig] { return rig->release_line(); };
  else
    release = [line = actions_.client()] { return line->release_line(); };
  // On a thread of its own: queued on the background pool behind other work, the
  // release could start only after the quit's limit had passed.
  quit_release_ = client::on_quit_thread<std::vector<std::string>>(std::move(release));
  return quit_release_;
}

void ConnectModel::log_quit_release(const std::vector<std::string>& released) const {
  for (const std::string& text : released)
    actions_.services().platform->system_log(QStringLiteral("Veltrix: quitting: ") +
                                           QString::fromStdString(text));
}

QCoro::Task<> ConnectModel::release_line_for_quit() {
  QPointer<ConnectModel> self(this);
  std::optional<QFuture<std::vector<std::string>>> begun = begin_quit_release();
  if (!begun) {
    // Nothing connected: an opening still in flight is closed as it
    // answers, and the quit waits for that within the release limit.
    Openings opening = in_flight(openings_);
    if (opening.empty()) co_return;
    auto settling = answer_of(
        openings_settled(std::move(opening), actions_.services().clock->after(release_limit())));
    try {
      co_await settling;
    } catch (...) {
      // Quitting goes on however the wait ended.
    }
    co_return;
  }
  // The connection being released: a let-go while the release runs (a
  // disconnect in the window's last turns) puts its lit units out itself.
  const std::uint64_t releasing_epoch = actions_.connection_epoch();
  auto releasing = answer_of(std::move(*begun));
  std::vector<std::string> released;
  try {
    released = co_await releasing;
  } catch (...) {
    // A release dropped unrun (the process already going) says nothing.
  }
  if (!self) co_return;
  log_quit_release(released);
  if (actions_.connection_epoch() != releasing_epoch) co_return;

  // Every put-out asked as the release answers, in that one turn: each
  // queued on its line behind the release, none waiting for the answer of
  // the one before (a unit that does not answer would hold every later
  // one back, and the line would be asked long after it was released).
  // What the model shows lit, and every unit a switch-on asked before the
  // quit may have lit: its answer, coming after the quit began, is not
  // heard, and the line may have run it before the release.
  const std::set<std::string> lit = features_.output.lit_or_lighting();
  std::vector<QFuture<void>> switching_off;
  for (const std::string& uid : lit)
    if (LineClientPtr line = actions_.client_for(uid))
      switching_off.push_back(line->set_identify_lit(uid, false));
  if (planted(PlantedFault::quit_release_never_finished) && !switching_off.empty()) {
    // Waits on a promise no one keeps (kept for the process's life, so the
    // wait is stuck, not lost).
    static QPromise<void> never;
    never.start();
    auto waiting = answer_of(never.future());
    co_await waiting;
  }
  for (QFuture<void> off : switching_off) {
    try {
      auto switched = answer_of(std::move(off));
      co_await switched;
    } catch (...) {
      // Quitting goes on: a light left on is the unit's to keep.
    }
    if (!self) co_return;
  }
  features_.output.note_all_put_out();
}

}  // namespace veltrix::appmodel
