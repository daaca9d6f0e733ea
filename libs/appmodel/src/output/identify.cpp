// Identify: the set of units whose identify is believed lit, one unit's
// identify switched on or off, and the set kept in step with what a fresh
// snapshot (or the unit's known identify quirk) says.
//
// A switch-on is counted as lighting its unit from the moment it is asked
// until its answer is heard. One whose answer comes after the line was let
// go or released to quit is never heard, and the line may have run it (or
// may still): the let-go and the quit put out every unit so counted as well
// as those shown lit. Once the quit has begun nothing more is switched.

#include <qcoro/qcorofuture.h>

#include "field_edits.hpp"
#include "answer_while.hpp"
#include "line_of.hpp"
#include "veltrix/appmodel/core_actions.hpp"
#include "veltrix/appmodel/core_facts.hpp"
#include "veltrix/appmodel/knowledge/knowledge_model.hpp"
#include "veltrix/appmodel/output/output_facts.hpp"
#include "veltrix/appmodel/output/output_model.hpp"
#include "veltrix/appmodel/planted_fault.hpp"
#include "veltrix/client/line/output_line.hpp"

namespace veltrix::appmodel {

void OutputModel::toggle_identify(const std::optional<std::string>& uid,
                                  std::function<void(const ClientError&)> failing) {
  const std::optional<std::string> unit = uid ? uid : core_facts_.selected_uid();
  if (!unit || core_facts_.quitting()) return;
  LineOf<client::OutputLine> line = actions_.client_for(*unit);
  if (!line) return;
  stop_walk();
  // From what the technician last asked, when the line has not answered it
  // yet: two quick presses light the unit and put it out again.
  auto asked = identify_asked_.find(*unit);
  const bool on = !(asked != identify_asked_.end() ? asked->second : identifying().contains(*unit));
  identify_asked_.insert_or_assign(*unit, on);
  if (!on && planted(PlantedFault::hand_switch_off)) {
    identify_asked_.erase(*unit);
    set_identifying(without(identifying(), *unit));
    return;
  }
  actions_.run([this, line, unit = *unit, on, failing]() -> QCoro::Task<> {
    ModelGuard held = actions_.guard();
    const std::uint64_t switch_number = ++identify_switches_;
    if (on) lighting_.insert(unit);
    auto switching = heard_while(held, line->set_identify_lit(unit, on));
    std::optional<Heard<void>> switched = co_await switching;
    if (!switched) co_return;
    if (auto asked_on = lighting_.find(unit); on && asked_on != lighting_.end()) lighting_.erase(asked_on);
    if (auto last = identify_asked_.find(unit); last != identify_asked_.end() && last->second == on)
      identify_asked_.erase(last);
    if (switched->failure) {
      // A caller that takes the failure shows it itself: no banner.
      if (!failing) std::rethrow_exception(switched->failure);
      try {
        std::rethrow_exception(switched->failure);
      } catch (...) {
        failing(ClientError::from_current_exception());
      }
      co_return;
    }
    // A later switch of the unit that the line ran (answered first) is its
    // last word; one that failed says nothing of the light.
    std::uint64_t& answered = identify_answered_[unit];
    if (answered > switch_number) co_return;
    answered = switch_number;
    auto put_out = put_out_asked_.find(unit);
    const bool after_put_out = put_out == put_out_asked_.end() || put_out->second < switch_number;
    if (on) {
      out_since_put_out_.erase(unit);
      if (after_put_out) lit_since_put_out_.insert(unit);
    } else {
      lit_since_put_out_.erase(unit);
      if (after_put_out) out_since_put_out_.insert(unit);
    }
    set_identifying(on ? with(identifying(), unit) : without(identifying(), unit));
  });
}

std::set<std::string> OutputModel::lit_or_lighting() const {
  std::set<std::string> lit = identifying();
  if (!planted(PlantedFault::quit_puts_out_only_shown)) lit.insert(lighting_.begin(), lighting_.end());
  return lit;
}

void OutputModel::note_identify(const findings::snapshot::DiagnosticSnapshot& snapshot) {
  const std::string uid = snapshot.uid.to_string();
  std::optional<bool> lit = snapshot.extras.identifying;
  if (auto quirk = knowledge_.quirks().find(uid);
      quirk != knowledge_.quirks().end() && quirk->second.identify)
    lit = quirk->second.identify->actual;
  if (!lit) return;
  facts_.set_identifying(*lit ? with(facts_.identifying(), uid) : without(facts_.identifying(), uid));
}

void OutputModel::note_put_out(const std::string& uid) {
  facts_.set_identifying(without(facts_.identifying(), uid));
}

}  // namespace veltrix::appmodel
