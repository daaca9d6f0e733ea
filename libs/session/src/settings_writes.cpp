// Session: settings writes.
#include <array>

#include "veltrix/tasks/edit/edit.hpp"
#include "veltrix/json/value_reader.hpp"
#include "veltrix/rdm/pid/config/counter.hpp"
#include "veltrix/rdm/pid/ids.hpp"
#include "veltrix/rdm/pid/text/device_text.hpp"
#include "veltrix/rdm/sub_device.hpp"
#include "veltrix/session/error.hpp"
#include "veltrix/session/session.hpp"

namespace veltrix::session {

namespace pid = rdm::pid;
namespace text = veltrix::text;

namespace {
// High byte first, the order RDM uses for multi-byte values: 0x0102 becomes {0x01, 0x02}.
std::array<std::uint8_t, 2> be16(std::uint16_t v) { return {static_cast<std::uint8_t>(v >> 8), static_cast<std::uint8_t>(v)}; }
// The same order for four bytes: 1000, or 0x000003E8, becomes {0x00, 0x00, 0x03, 0xE8}.
std::array<std::uint8_t, 4> be32(std::uint32_t v) {
  return {static_cast<std::uint8_t>(v >> 24), static_cast<std::uint8_t>(v >> 16), static_cast<std::uint8_t>(v >> 8),
          static_cast<std::uint8_t>(v)};
}
}  // namespace

// The common path of the plain setters below: one SET request made under the controller hold. The
// reply's data is dropped and a failure is thrown. No range is checked here; the value goes on as
// the caller gave it.
void Session::set(const rdm::Uid& uid, std::uint16_t sub_device, std::uint16_t parameter, rdm::ByteView data) {
  auto held = core_->hold_controller();
  (void)value_or_throw(held->request_matching(rdm::CommandClass::SetCommand, uid, sub_device, parameter, data, false));
}

void Session::set_lamp_state(const rdm::Uid& uid, std::uint8_t code) { set(uid, 0, pid::kLampState, std::array{code}); }
void Session::set_lamp_on_mode(const rdm::Uid& uid, std::uint8_t code) {
  set(uid, 0, pid::kLampOnMode, std::array{code});
}
void Session::set_dmx_personality(const rdm::Uid& uid, std::uint8_t number) {
  set(uid, 0, pid::kDmxPersonality, std::array{number});
}
void Session::set_dmx_start_address(const rdm::Uid& uid, std::uint16_t address) {
  set(uid, 0, pid::kDmxStartAddress, be16(address));
}
void Session::set_dmx_block_address(const rdm::Uid& uid, std::uint16_t base) {
  set(uid, 0, pid::kDmxBlockAddress, be16(base));
}
void Session::perform_self_test(const rdm::Uid& uid, std::uint8_t test) {
  set(uid, 0, pid::kPerformSelftest, std::array{test});
}
// Empty data: the parameter itself is the whole instruction, so there is no value to send.
void Session::clear_status_id(const rdm::Uid& uid) { set(uid, 0, pid::kClearStatusId, {}); }
void Session::clear_comms_status(const rdm::Uid& uid) { set(uid, 0, pid::kCommsStatus, {}); }
// Passes the caller's sub-device on, where the setters around it fix it at 0, the root device.
void Session::record_sensors(const rdm::Uid& uid, std::uint16_t sub_device, std::uint8_t sensor) {
  set(uid, sub_device, pid::kRecordSensors, std::array{sensor});
}

void Session::set_counter(const rdm::Uid& uid, std::string_view counter, std::uint32_t value) {
  // An unknown key is refused before set takes the controller, so a misspelt counter name sends
  // nothing to the unit.
  const auto named = pid::config::counter_from_key(counter);
  if (!named)
    throw Error::failed(::veltrix::json::debug_quoted(counter) +
                        " is not a counter (device-hours, lamp-hours, lamp-strikes, power-cycles)");
  set(uid, 0, pid::config::pid_of(*named), be32(value));
}

// Does not go through set, because a missing reply is an expected outcome here. True means the
// unit acknowledged the reset, false that it stayed silent, which does not tell whether it reset;
// other errors are thrown.
bool Session::reset_device(const rdm::Uid& uid, bool cold) {
  auto held = core_->hold_controller();
  const std::array<std::uint8_t, 1> kind{static_cast<std::uint8_t>(cold ? 0xFF : 0x01)};
  auto reset = held->request_matching(rdm::CommandClass::SetCommand, uid, 0, pid::kResetDevice, kind, false);
  if (reset) return true;
  if (reset.error().kind() == rdm::RdmError::Kind::NoResponse) return false;  // it may reset without a word
  throw to_error(reset.error());
}

// Success returns at once; the model library matters only when the unit does not answer.
void Session::set_device_label(const rdm::Uid& uid, std::string_view label) {
  const auto models = profile_library();
  const auto locale = core_->settings->locale.get();
  auto held = core_->hold_controller();
  const auto bytes = pid::text::encode_label(label);
  auto sent = held->request_matching(rdm::CommandClass::SetCommand, uid, 0, pid::kDeviceLabel, bytes, false);
  if (sent) return;
  // Silence alone does not say why the label failed, so the unit is asked for its device info
  // under the same hold. If it answers and its model is known to ignore labels, the error says so.
  // If it stays silent here too, or the model is not listed, the original no-response error is
  // thrown below.
  if (sent.error().kind() == rdm::RdmError::Kind::NoResponse) {
    auto info = rdm::SubDevice(*held, uid).device_info();
    if (info && models.label_ignored(uid.manufacturer_id, info->model_id))
      throw Error::failed(text::Sentence(text::Message("edit-label-ignored").arg("uid", uid.to_string()), *locale).text());
  }
  throw to_error(sent.error());
}

// Unlike set_dmx_start_address, which sends one bare request, this runs the edit task and hands
// its report back. The controller stays held until the task returns.
tasks::edit::EditReport Session::set_address(const rdm::Uid& uid, std::uint16_t address) {
  const auto locale = core_->settings->locale.get();
  auto held = core_->hold_controller();
  const auto models = profile_library();
  return value_or_throw(tasks::edit::set_address(*held, uid, address, models, *locale));
}

// The counterpart of set_dmx_personality that reports its outcome. A returned report is not proof
// of a change: its outcome field has to be read.
tasks::edit::EditReport Session::set_personality(const rdm::Uid& uid, std::uint8_t number) {
  const auto locale = core_->settings->locale.get();
  auto held = core_->hold_controller();
  return value_or_throw(tasks::edit::set_personality(*held, uid, number, *locale));
}

tasks::edit::Personalities Session::personalities(const rdm::Uid& uid) {
  auto held = core_->hold_controller();
  return value_or_throw(tasks::edit::personalities(*held, uid));
}

}  // namespace veltrix::session
