// Starting a load test on a monitor session: every check first, the output
// hold last, the hold put on the session only once output is up.

#include <string>

#include "veltrix/findings/assess/unit_findings.hpp"
#include "veltrix/tasks/load/load_planned.hpp"
#include "veltrix/tasks/load/watch.hpp"
#include "veltrix/tasks/monitor/monitor_session.hpp"
#include "veltrix/tasks/output/hold.hpp"
#include "veltrix/findings/snapshot/take_snapshot.hpp"
#include "veltrix/findings/snapshot/values.hpp"
#include "veltrix/tasks/monitor/load_sensors.hpp"

namespace veltrix::tasks::monitor {
namespace {

// What a re-read differs from the baseline in, as "load-fixture-changed"
// names it.
struct Change {
  // 0 stands for the root, otherwise it is the sub-device's number.
  std::uint16_t module = 0;
  // Points at a string literal, so a Change owns no text.
  const char* field = "";
  std::uint64_t from = 0;
  std::uint64_t to = 0;
};

// Reports one difference at most, looking at the address, then the footprint, then the
// personality. A unit moved from 1 to 101 that also changed footprint is reported for its address
// alone. With `personality` false, as for modules, that field is not compared.
std::optional<Change> first_change(std::uint16_t module, const findings::snapshot::DmxConfig& was,
                                   const rdm::pid::DeviceInfo& now, bool personality) {
  if (was.start_address != now.dmx_start_address) {
    return Change{module, "start_address", was.start_address, now.dmx_start_address};
  }
  if (was.footprint != now.dmx_footprint) {
    return Change{module, "footprint", was.footprint, now.dmx_footprint};
  }
  if (personality && was.personality != now.personality_current) {
    return Change{module, "personality", was.personality, now.personality_current};
  }
  return std::nullopt;
}

// DEVICE_INFO of `sub_device`, asked as a snapshot asks it; its notes dropped.
Result<rdm::pid::DeviceInfo, rdm::RdmError> reread(rdm::Controller& controller,
                                                   const rdm::Uid& uid,
                                                   std::uint16_t sub_device) {
  findings::snapshot::Problems dropped;
  return findings::snapshot::needed(rdm::SubDevice(controller, uid, sub_device), dropped);
}

}  // namespace

// Local checks come first, then the reads over RDM, then the plan, and the output last. The
// session's `load` is assigned at the very end, so an error return leaves the session without a
// hold. The reference returned points into `load` and lasts only as long as that hold stays there.
Result<std::reference_wrapper<const load::LoadHold>, load::LoadError> MonitorSession::start_load(
    rdm::Controller& controller, const knowledge::quirks::ProfileLibrary& library,
    const load::LoadRequest& request, const text::Locale& locale) {
  const std::string unit = uid.to_string();
  if (!controller.transport().can_send_dmx()) return load::LoadError::cannot_drive();
  if (load) {
    return load::LoadError::busy(
        text::Sentence(text::Message("load-busy-loading").arg("uid", unit), locale));
  }
  // The session has no load of its own at this point, so a frame already held by the transport
  // comes from elsewhere and must not be replaced.
  if (controller.transport().held_dmx()) {
    return load::LoadError::busy(
        text::Sentence(text::Message("load-busy-holding").arg("uid", unit), locale));
  }

  const bool read_neighbours = !request.neighbours.has_value();
  neighbours::Neighbours others;
  if (read_neighbours) {
    auto read = neighbours::Neighbours::read(controller, uid, request.chosen, library);
    if (!read) return load::LoadError::rdm(std::move(read).error());
    others = std::move(*read);
  } else {
    others = *request.neighbours;
  }

  auto root = reread(controller, uid, 0);
  if (!root) return load::LoadError::rdm(std::move(root).error());
  std::optional<Change> change = first_change(0, baseline.config, *root, true);
  for (const auto& module : baseline.sub_devices) {
    // Tested before asking, so no further module is read once a difference is found, the root's
    // included.
    if (change) break;
    auto info = reread(controller, uid, module.number);
    if (!info) return load::LoadError::rdm(std::move(info).error());
    change = first_change(module.number, module.config, *info, false);
  }
  // plan_load works from the baseline, so a unit that has since been readdressed would have its
  // levels planned for the wrong channels.
  if (change) {
    return load::LoadError::fixture_changed(text::Sentence(text::Message("load-fixture-changed")
                                                               .arg("uid", unit)
                                                               .arg("module", change->module)
                                                               .arg("field", change->field)
                                                               .arg("from", change->from)
                                                               .arg("to", change->to),
                                                           locale));
  }
  // Uses the root's footprint as just read, with the baseline's personality footprint and stuck
  // flag. It serves only to work out which addresses will be lit.
  const std::uint16_t footprint =
      findings::assess::placing_footprint(root->dmx_footprint, baseline.config.personality_footprint,
                                baseline.config.footprint_stuck);

  auto planned = plan_load(library, request, locale);
  if (!planned) return std::move(planned).error();

  std::vector<std::uint16_t> lit;
  // plan_load sets `fixture` only when the root has a footprint; its levels then count from 1
  // within the fixture, so the addresses come from the start address. In the module case the
  // levels already carry addresses.
  if (planned->plan.fixture) {
    lit = footprint > 0 ? load::run(root->dmx_start_address, footprint)
                        : load::run(baseline.config.start_address,
                                    baseline.config.placing_footprint());
  } else {
    for (const auto& [channel, level] : planned->plan.levels) lit.push_back(channel);
  }
  if (const auto shared = others.sharing(lit); !shared.empty()) {
    std::string uids;
    for (const auto& other : shared) {
      if (!uids.empty()) uids += ", ";
      uids += other.to_string();
    }
    planned->notes.emplace_back(text::Message("load-lit-neighbours")
                                    .arg("uid", unit)
                                    .arg("count", static_cast<std::uint64_t>(shared.size()))
                                    .arg("uids", std::move(uids)),
                                locale);
  }
  // Neighbours handed in with the request were not read here, so this note is left to whoever read
  // them.
  if (read_neighbours) {
    if (auto note = others.unchecked_note(locale)) planned->notes.push_back(std::move(*note));
  }

  // Once this succeeds the output is up, and nothing below returns an error that would leave it
  // running without a hold on the session.
  auto held = output::hold(controller, planned->plan, library, locale);
  if (!held) {
    output::OutputError error = std::move(held).error();
    switch (error.kind()) {
      case output::OutputError::Kind::RdmOnly:
        return load::LoadError::cannot_drive();
      case output::OutputError::Kind::Rdm:
        return load::LoadError::rdm(*error.rdm_error());
      default:
        return load::LoadError::output(std::move(error));
    }
  }

  const auto duration = request.duration();
  const rdm::Instant due = controller.clock().now() + duration;
  // The end time is set only if the transport is holding the frame itself, which can be asked only
  // after the hold is up.
  if (controller.transport().held_dmx()) controller.set_hold_until(due);

  load::LoadHold hold;
  hold.notes = std::move(planned->notes);
  // Copied before `held` is moved from further down; the plan's notes come first.
  hold.notes.insert(hold.notes.end(), held->notes.begin(), held->notes.end());
  hold.started_ms = findings::snapshot::unix_ms(controller);
  // The end is kept on two clocks: this one in Unix time, counted from started_ms, and `due` on
  // the controller's clock.
  hold.ends_ms = load::ends_at(hold.started_ms, duration);
  hold.level = request.level;
  hold.slots = request.slots;
  hold.profile_plan = std::move(planned->profile_plan);
  hold.rested = std::move(planned->rested);
  hold.overrides = std::move(planned->overrides);
  hold.hold = std::move(*held);
  hold.before = monitor::before_sensors(*this);
  // Marks where the hold begins in the session's lists. With 40 samples so far it is 40, the index
  // the next sample will get.
  hold.first_sample = samples.size();
  hold.first_event = events.size();
  hold.due = due;
  load = std::move(hold);
  return std::cref(*load);
}

}  // namespace veltrix::tasks::monitor
