// Session: the RDM behaviour check of one unit, set beside what its model
// file says, filed with the exchanges it put on the wire.
#include <cstdio>

#include "veltrix/findings/behaviour/check.hpp"
#include "veltrix/session/error.hpp"
#include "veltrix/session/session.hpp"

namespace veltrix::session {

namespace behaviour = findings::behaviour;

BehaviourRun Session::behaviour_check(const rdm::Uid& uid) {
  // Copied out: the locale is never held while the captures store is taken.
  const auto locale = core_->settings->locale.get();
  auto report = [&] {
    auto held = core_->hold_controller();
    const std::uint64_t mark = core_->tape.mark();
    auto checked = behaviour::check(*held, uid, *locale);
    if (!checked) throw to_error(checked.error());
    return std::pair{std::move(*checked), mark};
  }();
  BehaviourRun run;
  run.report = std::move(report.first);
  run.known = veltrix::knowledge::quirks::known(run.report, core_->models(), *locale);
  // Everything on the tape since the mark, also what another call sent on the
  // line once the check let it go.
  const auto store = core_->settings->captures.get();
  if (*store) {
    auto filed = (*store)->save_behaviour(run.report, core_->tape.header(), core_->tape.since(report.second));
    if (filed) {
      run.saved = std::move(*filed);
    } else {
      std::fprintf(stderr, "veltrix: could not save the behavior check: %s\n", filed.error().message().c_str());
    }
  }
  return run;
}

}  // namespace veltrix::session
