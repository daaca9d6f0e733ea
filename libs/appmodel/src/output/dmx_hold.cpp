// DMX hold and release: the open sheet's levels put on the line and left
// there, and the output ended. Live changes of a held sheet follow in
// dmx_rehold.cpp; on a rig, dmx_watch.cpp notices output ended elsewhere.

#include <qcoro/qcorofuture.h>

#include <algorithm>
#include <exception>
#include <memory>
#include <utility>
#include <vector>

#include "answer_while.hpp"
#include "line_of.hpp"
#include "output/hold_request.hpp"
#include "veltrix/appmodel/core_actions.hpp"
#include "veltrix/appmodel/core_facts.hpp"
#include "veltrix/appmodel/output/output_model.hpp"
#include "veltrix/client/line/output_line.hpp"

namespace veltrix::appmodel {

namespace {

// A first hold counted out on its line until it is answered or given up.
struct HoldOut {
  std::shared_ptr<std::vector<LineClientPtr>> out;
  LineClientPtr line;
  HoldOut(std::shared_ptr<std::vector<LineClientPtr>> holds, LineClientPtr on)
      : out(std::move(holds)), line(std::move(on)) {
    out->push_back(line);
  }
  ~HoldOut() {
    if (auto at = std::find(out->begin(), out->end(), line); at != out->end()) out->erase(at);
  }
  HoldOut(const HoldOut&) = delete;
  HoldOut& operator=(const HoldOut&) = delete;
};

}  // namespace

void OutputModel::run_dmx() {
  if (!dmx() || dmx()->running) return;
  LineOf<client::OutputLine> line = actions_.client_for(dmx()->uid);
  if (!line) return;
  DmxState sent = *dmx();
  sent.running = true;
  set_dmx(sent);
  dmx_latest_hold_line_ = line.client();
  actions_.run(
      [this, line, sent, taken = dmx_taken_over_, number = ++dmx_holds_asked_]() -> QCoro::Task<> {
        ModelGuard held = actions_.guard();
        // The model holds one output: one standing on another of a rig's
        // lines is ended there before this one is asked, so no line is left
        // sending what no sheet shows. A stop that fails leaves it standing,
        // held and shown, and this hold is not asked.
        if (LineOf<client::OutputLine> before = dmx_client(); before && before != line && dmx_hold()) {
          end_rehold();
          auto stopping = answer_while(held, before->stop_dmx());
          std::optional<std::string> stopped = co_await stopping;
          if (!stopped) co_return;
          if (dmx_client() == before && dmx_hold_asked_at_ < number) note_hold_ended();
        }
        // A hold answered after the line was let go (or replaced) must not
        // stand for the line connected now; the engine ended that output
        // with its session. Its failure shows no banner either.
        const HoldOut out{dmx_first_holds_out_, line.client()};
        auto holding = answer_while(held, output::hold(*line, sent, false));
        std::optional<tasks::output::HoldReport> held_now = co_await holding;
        if (!held_now) co_return;
        // The sheet moved on meanwhile: a later hold was asked on another of
        // a rig's lines, whose answer the model shows. What this one put up
        // there stands for no sheet and is ended (one on the same line
        // replaces it there); the later run owns the sheet's state.
        if (number != dmx_holds_asked_ && dmx_latest_hold_line_ != line.client()) {
          auto ending = answer_while(held, line->stop_dmx());
          co_await ending;
          co_return;
        }
        // A channel walk took the output over meanwhile, its stop queued
        // behind this hold, or the watch heard its line's output end from a
        // question asked after it: nothing is held.
        if (dmx_taken_over_ != taken || (dmx_ended_after_ >= number && line == dmx_ended_on_)) {
          if (std::optional<DmxState> sheet = dmx()) {
            sheet->running = false;
            set_dmx(sheet);
          }
          co_return;
        }
        const tasks::output::HoldReport report = std::move(*held_now);
        set_dmx_client(line);
        dmx_hold_asked_at_ = number;
        set_dmx_hold(report);
        if (core_facts_.rig_connected()) watch_dmx(line);
        set_dmx_resting(sent.resting());
        if (std::optional<DmxState> sheet = dmx()) {
          sheet->running = false;
          sheet->held = true;
          if (report.start_address && report.footprint)
            sheet->placed = std::pair(*report.start_address, *report.footprint);
          set_dmx(sheet);
        }
        set_dmx_held_sheet(dmx());
        if (dmx() && dmx()->plan_signature() != sent.plan_signature()) dmx_levels_changed();
      },
      [this] {
        if (std::optional<DmxState> sheet = dmx()) {
          sheet->running = false;
          set_dmx(sheet);
        }
      });
}

void OutputModel::release_dmx() {
  // A first hold still on its way is on its unit's line (the line of a
  // hold that ended before it may be another of a rig's).
  LineOf<client::OutputLine> line = dmx_hold() && dmx_client()
                                        ? dmx_client()
                                        : (dmx() ? actions_.client_for(dmx()->uid) : actions_.client());
  if (!line) return;
  end_rehold();
  // Until the release is answered, a level changed on the sheet (which
  // still shows the hold asked before it) asks no re-hold: the line would
  // run it after the release and hold the output again.
  const std::uint64_t release = ++dmx_releases_asked_;
  dmx_release_on_its_way_ = release;
  dmx_released_holds_ = dmx_holds_asked_;
  actions_.run([this, line, holds = dmx_holds_asked_, release]() -> QCoro::Task<> {
    ModelGuard held = actions_.guard();
    auto stopping = heard_while(held, line->stop_dmx());
    std::optional<Heard<std::string>> stopped = co_await stopping;
    if (dmx_release_on_its_way_ == release) dmx_release_on_its_way_ = 0;
    if (!stopped) co_return;
    if (stopped->failure) std::rethrow_exception(stopped->failure);
    // A hold put up after the release was asked ran after it on the line.
    if (dmx_hold_asked_at_ > holds) co_return;
    // A re-hold started while the stop was on its way asks after it: its
    // request, once the line takes it, puts the output back, and is stopped.
    end_rehold_after_hold_ended();
    note_hold_ended();
  });
}

}  // namespace veltrix::appmodel
