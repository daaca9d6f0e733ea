#include "veltrix/tasks/output/hold.hpp"

#include <algorithm>

#include "veltrix/findings/assess/unit_findings.hpp"
#include "veltrix/rdm/dmx.hpp"
#include "veltrix/rdm/sub_device.hpp"

namespace veltrix::tasks::output {
namespace {

using text::Message;
using text::Sentence;
constexpr std::uint32_t kLastSlot = rdm::DmxFrame::kSlots;

// Where the frame should end, if anywhere: the plan's `slots`, else the
// fixture's last slot (held at 65535).
std::optional<std::uint16_t> frame_end(const HoldPlan& plan, const std::optional<Placement>& at) {
  if (plan.slots) return plan.slots;
  if (at && at->footprint != 0) {
    const std::uint32_t last = std::uint32_t{at->start_address} + at->footprint - 1;
    return static_cast<std::uint16_t>(std::min<std::uint32_t>(last, 0xFFFF));
  }
  return std::nullopt;
}

bool is_stopping(const rdm::RdmError& e) {
  return e.kind() == rdm::RdmError::Kind::Transport || e.kind() == rdm::RdmError::Kind::Cancelled;
}

}  // namespace

Result<std::pair<rdm::pid::DeviceInfo, Placement>, rdm::RdmError> place(
    rdm::Controller& controller, const rdm::Uid& uid, const knowledge::quirks::ProfileLibrary& models) {
  const rdm::SubDevice root(controller, uid);
  auto info = root.device_info();
  if (!info) return std::move(info).error();
  std::optional<std::uint16_t> personality_footprint;
  if (info->personality_count != 0 && info->dmx_footprint != 0) {
    auto described = root.personality_description(info->personality_current);
    if (described)
      personality_footprint = described->footprint;
    else if (is_stopping(described.error()))
      return std::move(described).error();
  }
  const bool stuck = models.footprint_stuck(uid.manufacturer_id, info->model_id);
  const Placement placement{
      info->dmx_start_address,
      findings::assess::placing_footprint(info->dmx_footprint, personality_footprint, stuck)};
  return std::pair{std::move(*info), placement};
}

Result<HoldReport, OutputError> hold(rdm::Controller& controller, const HoldPlan& plan,
                                     const knowledge::quirks::ProfileLibrary& models,
                                     const text::Locale& locale) {
  // 1-3: can the line drive DMX, and where does the fixture sit.
  if (!controller.transport().can_send_dmx()) return OutputError::rdm_only();
  std::optional<Placement> at;
  if (plan.fixture) {
    if (plan.placed) {
      at = plan.placed;
    } else {
      auto placed = place(controller, *plan.fixture, models);
      if (!placed) return OutputError::rdm(std::move(placed).error());
      at = placed->second;
    }
    if (at->start_address == 0 || at->start_address > kLastSlot)
      return OutputError::not_dmx_address(*plan.fixture, at->start_address);
  }

  // 4-6: the levels, `all` first, then the pairs in order.
  rdm::DmxFrame frame = rdm::DmxFrame::from_levels(std::vector<std::uint8_t>(kLastSlot, 0));
  const std::uint32_t base = at ? at->start_address : 1;
  std::vector<Sentence> notes;
  // The slot of fixture channel `c`, or the refusal when it lies past 512.
  auto fixture_slot = [&](std::uint16_t c) -> Result<std::uint16_t, OutputError> {
    const std::uint32_t slot = base + c - 1;
    if (slot > kLastSlot)
      return OutputError::past_universe(*plan.fixture, slot, c, at->start_address);
    return static_cast<std::uint16_t>(slot);
  };
  if (plan.all) {
    const std::uint32_t count = at && at->footprint != 0 ? at->footprint : kLastSlot;
    for (std::uint32_t c = 1; c <= count; ++c) {
      auto slot = fixture_slot(static_cast<std::uint16_t>(c));
      if (!slot) return std::move(slot).error();
      (void)frame.set(*slot, *plan.all);
    }
  }
  for (const auto& [c, v] : plan.levels) {
    if (at && c > at->footprint)
      notes.emplace_back(Message("dmx-beyond-footprint")
                             .arg("uid", plan.fixture->to_string())
                             .arg("channel", double(c))
                             .arg("footprint", double(at->footprint)),
                         locale);
    if (c == 0) return OutputError::channel_outside(c);
    std::uint16_t slot = c;
    if (at) {
      auto s = fixture_slot(c);
      if (!s) return std::move(s).error();
      slot = *s;
    } else if (c > kLastSlot) {
      return OutputError::channel_outside(c);
    }
    (void)frame.set(slot, v);
  }

  // 7-8: where the frame ends, and the note about it.
  if (const auto end = frame_end(plan, at)) frame = frame.ending_at(*end);
  const auto length = static_cast<std::uint16_t>(frame.length());
  if (length != kLastSlot)
    notes.emplace_back(Message("dmx-short-frame").arg("slots", double(length)), locale);
  else if (plan.fixture && plan.slots)
    notes.emplace_back(Message("dmx-full-frame"), locale);

  // 9-10: on the wire; no automatic end unless the caller sets one after.
  if (auto sent = controller.transport().send_dmx(frame); !sent)
    return OutputError::rdm(rdm::RdmError::transport(std::move(sent).error()));
  controller.set_hold_until(std::nullopt);

  // 11-13: the report.
  HoldReport report;
  for (const auto& [slot, level] : frame.active()) {
    HeldChannel held{slot, std::nullopt, level};
    if (at) held.fixture_channel = static_cast<std::uint16_t>(slot - at->start_address + 1);
    report.channels.push_back(held);
  }
  report.fixture = plan.fixture;
  if (at) {
    report.start_address = at->start_address;
    report.footprint = at->footprint;
  }
  report.slots = length;
  report.summary = summarise(plan.fixture, report.channels, locale);
  report.notes = std::move(notes);
  return report;
}

Result<Sentence, rdm::RdmError> stop(rdm::Controller& controller, const text::Locale& locale) {
  // What went on the wire depends on what was held when Stop came: a node
  // gets its frame at zero only from a hold that was still going (not after a
  // refused first frame, nor after the network ended the hold itself). Why
  // it ended is read before stopping, which forgets it.
  rdm::RdmTransport& transport = controller.transport();
  const bool held = transport.held_dmx().has_value();
  const std::optional<std::string> ended = held ? std::nullopt : transport.dmx_ended();
  if (auto stopped = controller.stop_dmx(); !stopped) return std::move(stopped).error();
  if (!transport.stop_ends_output()) return Sentence(Message("dmx-stopped"), locale);
  if (held) return Sentence(Message("dmx-stopped-at-zero"), locale);
  if (ended) return Sentence(Message("dmx-stopped-already-ended").arg("why", *ended), locale);
  return Sentence(Message("dmx-stopped-nothing-held"), locale);
}

Sentence summarise(const std::optional<rdm::Uid>& fixture, std::span<const HeldChannel> channels,
                   const text::Locale& locale) {
  if (channels.empty()) return Sentence(Message("dmx-holding-zero"), locale);
  const double count = static_cast<double>(channels.size());
  if (fixture)
    return Sentence(
        Message("dmx-holding-fixture").arg("count", count).arg("uid", fixture->to_string()),
        locale);
  return Sentence(Message("dmx-holding").arg("count", count), locale);
}

}  // namespace veltrix::tasks::output
