/*
 * Changes a unit's DMX start address or personality over RDM, lists its personalities, and reruns
 * an edit that did not settle. Both edits take one path: read what the unit has now, stop without
 * sending when the value does not fit or is already set, send the SET, then read it back, since an
 * acknowledgement alone does not count as changed. An Edit carries the report through those steps.
 * Errors that is_transport accepts leave as the Result's error; other errors of the first read or
 * the read-back become an outcome in the report.
 */
#include "veltrix/tasks/edit/edit.hpp"

#include <algorithm>
#include <chrono>
#include <utility>

#include "edit/edit_steps.hpp"
#include "veltrix/tasks/output/hold.hpp"
#include "veltrix/rdm/pid/e1_37_1/setting.hpp"
#include "veltrix/rdm/patience_scope.hpp"
#include "veltrix/rdm/pid/ids.hpp"
#include "veltrix/rdm/sub_device.hpp"

namespace veltrix::tasks::edit {
namespace {

using text::Message;

// DMX_PERSONALITY's reply: exactly two bytes, the current personality and
// the count; any other length is bad data from the unit.
Result<rdm::pid::e1_37_1::Setting, rdm::RdmError> read_personality(const rdm::SubDevice& root) {
  return root.get_decoded(rdm::pid::kDmxPersonality, {}, &rdm::pid::e1_37_1::Setting::decode);
}

// Addresses sub-device 0, the root, and hands back the raw reply; edit.send decides whether the
// edit goes on from there.
Result<rdm::RdmPacket, rdm::RdmError> send_set(rdm::Controller& controller, const rdm::Uid& uid,
                                               std::uint16_t pid, rdm::ByteView data) {
  return controller.request_matching(rdm::CommandClass::SetCommand, uid, 0, pid, data, false);
}

}  // namespace

Result<EditReport, rdm::RdmError> set_address(rdm::Controller& controller, const rdm::Uid& uid,
                                              std::uint16_t address,
                                              const knowledge::quirks::ProfileLibrary& models,
                                              const text::Locale& locale) {
  Edit edit(uid, EditSetting::Address, address, locale);

  // 1-2. Where the unit sits, and whether it takes an address at all.
  auto placed = output::place(controller, uid, models);
  if (!placed) {
    if (is_transport(placed.error())) return std::move(placed).error();
    return edit.failed(EditOutcome::NotSent, "edit-not-read", placed.error());
  }
  const output::Placement at = placed->second;
  // Has to come before the slot arithmetic: with a footprint of 0, `last` would be 513, one past
  // the final slot of the universe.
  if (at.footprint == 0) return edit.end(EditOutcome::NotSent, Message("edit-no-address"));

  // 3. The unit must end on or before slot 512; address 0 never fits.
  edit.report().before = at.start_address;
  // The highest address that fits: a footprint of 4 gives 513 - 4 = 509, covering slots 509 to
  // 512. A footprint above 512 counts as 512, so `last` is at least 1 and the unsigned subtraction
  // cannot wrap.
  const std::uint32_t last = 513 - std::min<std::uint32_t>(at.footprint, 512);
  // One comparison covers both ends. With `last` at 509, address 509 becomes 508 and passes, 510
  // becomes 509 and is refused, and 0 wraps to 65535 and is refused too.
  if (static_cast<std::uint16_t>(address - 1) >= last) {
    return edit.end(EditOutcome::NotSent, Message("edit-address-past-end")
                                              .arg("address", address)
                                              .arg("footprint", at.footprint)
                                              .arg("last", last));
  }
  // 4. Nothing to change.
  if (address == at.start_address) {
    return edit.end(EditOutcome::Unchanged, Message("edit-address-same").arg("address", address));
  }

  // 5. The SET.
  const std::uint8_t data[2] = {static_cast<std::uint8_t>(address >> 8),
                                static_cast<std::uint8_t>(address & 0xFF)};
  // Three results are possible: an error leaves as it is, a report inside means the edit ended at
  // the SET, and an empty optional lets the read-back go on. `data` holds the address high byte
  // first, as RDM carries it: 300 is 0x01, 0x2C.
  auto sent = edit.send(send_set(controller, uid, rdm::pid::kDmxStartAddress, data));
  if (!sent) return std::move(sent).error();
  if (*sent) return std::move(**sent);

  // 6. The read-back.
  auto back = rdm::SubDevice(controller, uid).dmx_start_address();
  if (!back) {
    if (is_transport(back.error())) return std::move(back).error();
    // The SET was sent by now, so this is Unverified and not NotSent: the unit may already be at
    // the new address.
    return edit.failed(EditOutcome::Unverified, "edit-unverified", back.error());
  }
  edit.report().after = *back;
  if (*back != address) return edit.not_taken(*back);
  // The last slot taken, inclusive: address 101 with a footprint of 4 ends at 104.
  const std::uint32_t end = std::uint32_t{address} + at.footprint - 1;
  return edit.end(EditOutcome::Changed, Message("edit-address-changed")
                                            .arg("address", address)
                                            .arg("before", at.start_address)
                                            .arg("end", end));
}

// Follows the same path as set_address, with the count from the unit's reply as the upper limit.
// `current` is kept to the end because the closing sentence names the personality that was left.
Result<EditReport, rdm::RdmError> set_personality(rdm::Controller& controller,
                                                  const rdm::Uid& uid, std::uint8_t number,
                                                  const text::Locale& locale) {
  Edit edit(uid, EditSetting::Personality, number, locale);
  const rdm::SubDevice root(controller, uid);

  // 1. The current personality and the count.
  auto current = read_personality(root);
  if (!current) {
    if (is_transport(current.error())) return std::move(current).error();
    return edit.failed(EditOutcome::NotSent, "edit-not-read", current.error());
  }
  const std::uint8_t count = current->count;
  edit.report().before = current->current;

  // 2-3. A number the unit has, and not the one it is in.
  if (static_cast<std::uint8_t>(number - 1) >= count) {
    // Number 0 lands here too, because number - 1 wraps to 255 and a one-byte count is never above
    // that. With a count of 3, number 3 becomes 2 and passes, while 4 becomes 3 and is missing.
    return edit.end(EditOutcome::NotSent,
                    Message("edit-personality-missing").arg("number", number).arg("count", count));
  }
  if (number == current->current) {
    return edit.end(EditOutcome::Unchanged,
                    Message("edit-personality-same").arg("number", number).arg("count", count));
  }

  // 4. The SET.
  const std::uint8_t data[1] = {number};
  auto sent = edit.send(send_set(controller, uid, rdm::pid::kDmxPersonality, data));
  if (!sent) return std::move(sent).error();
  if (*sent) return std::move(**sent);

  // 5. The read-back.
  auto back = read_personality(root);
  if (!back) {
    if (is_transport(back.error())) return std::move(back).error();
    return edit.failed(EditOutcome::Unverified, "edit-unverified", back.error());
  }
  edit.report().after = back->current;
  if (back->current != number) return edit.not_taken(back->current);

  // 6-7. The new personality's description, where the unit gives one.
  auto described = root.personality_description(number);
  // The change is confirmed by now, so a refused description costs the sentence just its name and
  // footprint. A transport error still ends the call as an error, even though the SET took.
  if (!described && is_transport(described.error())) return std::move(described).error();
  Message changed = Message("edit-personality-changed")
                        .arg("number", number)
                        .arg("count", count)
                        .arg("before", current->current)
                        .arg("described", described.ok());
  if (described) {
    changed = std::move(changed)
                  .arg("name", std::move(described->description).into_display())
                  .arg("footprint", described->footprint);
  }
  return edit.end(EditOutcome::Changed, changed);
}

// Asks once for the count and then once per personality. An error of the first read ends the call,
// since there is no list without the count; later, a description that fails for a reason other
// than transport leaves its choice with the number alone.
Result<Personalities, rdm::RdmError> personalities(rdm::Controller& controller,
                                                   const rdm::Uid& uid) {
  const rdm::SubDevice root(controller, uid);
  auto current = read_personality(root);
  if (!current) return std::move(current).error();
  Personalities out;
  out.current = current->current;
  out.choices.reserve(current->count);
  // The counter is wider than the one-byte count: at a count of 255 an 8-bit `n` would wrap to 0
  // and the loop would never end.
  for (unsigned n = 1; n <= current->count; ++n) {
    PersonalityChoice choice;
    choice.number = static_cast<std::uint8_t>(n);
    auto described = root.personality_description(choice.number);
    if (described) {
      choice.footprint = described->footprint;
      choice.description = std::move(described->description).into_display();
    } else if (is_transport(described.error())) {
      return std::move(described).error();
    }
    out.choices.push_back(std::move(choice));
  }
  return out;
}

// Returns the last result of up to three tries. NotSent, Unverified and errors other than
// Transport or Cancelled lead to another try; the remaining outcomes stop at once. Each try runs
// the whole attempt again, so if it calls set_address and the first SET took but could not be read
// back, the second try finds the address already there and ends Unchanged.
Result<EditReport, rdm::RdmError> with_retries(rdm::Controller& controller, const Attempt& attempt) {
  constexpr int kAttempts = 3;
  constexpr rdm::Duration kPatience = std::chrono::seconds(1);
  // A starting value only, replaced by the first pass because kAttempts is above zero.
  Result<EditReport, rdm::RdmError> result = rdm::RdmError::cancelled(rdm::Uid{}, 0);
  for (int i = 0; i < kAttempts; ++i) {
    {
      // The inner block ends this scope before the result is judged, so each try gets its own and
      // the one-second patience covers the attempt alone.
      rdm::PatienceScope patience(controller, kPatience);
      result = attempt();
    }
    if (result) {
      if (result->outcome != EditOutcome::NotSent && result->outcome != EditOutcome::Unverified) break;
    } else if (result.error().kind() == rdm::RdmError::Kind::Transport ||
               result.error().kind() == rdm::RdmError::Kind::Cancelled) {
      break;
    }
  }
  return result;
}

}  // namespace veltrix::tasks::edit
