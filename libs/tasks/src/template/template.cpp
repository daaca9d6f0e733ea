// Reading a unit into a settings template, putting values into words, and
// applying a template to one unit.

#include "veltrix/tasks/template/template.hpp"

#include <algorithm>
#include <utility>
#include <variant>

#include "template/overloaded.hpp"
#include "veltrix/findings/readings/readings.hpp"
#include "veltrix/findings/snapshot/take_snapshot.hpp"
#include "veltrix/findings/snapshot/values.hpp"
#include "veltrix/rdm/device_identity.hpp"
#include "veltrix/rdm/pid/param_error.hpp"
#include "veltrix/rdm/sub_device.hpp"

namespace veltrix::tasks::template_ {

namespace pid = rdm::pid;
using rdm::RdmError;
using text::Message;
using text::Sentence;

namespace {

// The exact length of `pid`'s GET reply.
std::size_t reply_length(std::uint16_t pid) {
  switch (pid) {
    case pid::kDmxFailMode:
    case pid::kDmxStartupMode:
      return pid::e1_37_1::NoSignalMode::kSize;
    case pid::kMinimumLevel:
      return pid::e1_37_1::MinimumLevel::kSize;
    case pid::kDmxPersonality:
    case pid::kMaximumLevel:
    case pid::kCurve:
    case pid::kOutputResponseTime:
    case pid::kModulationFrequency:
      return 2;
    default:
      return 1;
  }
}

std::uint16_t be16(const rdm::Bytes& d) {
  return static_cast<std::uint16_t>((d[0] << 8) | d[1]);
}

bool is_transport(const RdmError& e) {
  return e.kind() == RdmError::Kind::Transport;
}

bool is_silence(const RdmError& e) {
  return e.kind() == RdmError::Kind::NoResponse;
}

// "reading-numbered" of a curve, response time or modulation frequency:
// the unit's description of the number, then the count from a GET of the
// setting itself.
Message numbered(rdm::Controller& controller, const rdm::Uid& uid, std::uint16_t pid,
                 std::uint8_t number) {
  const rdm::SubDevice root(controller, uid);
  std::optional<std::string> label;
  std::optional<std::uint32_t> hz;
  if (pid == pid::kCurve || pid == pid::kOutputResponseTime) {
    const std::uint16_t described =
        pid == pid::kCurve ? pid::kCurveDescription : pid::kOutputResponseTimeDescription;
    if (auto d = root.setting_description(described, number))
      label = std::move(d->description).into_display();
  } else if (auto d = root.modulation_frequency_description(number)) {
    label = std::move(d->description).into_display();
    hz = d->frequency;
  }
  if (label && label->empty()) label.reset();
  std::uint8_t count = 0;
  if (auto data = controller.get_sub(uid, 0, pid, {}); data && data->size() == 2)
    count = (*data)[1];
  return findings::readings::numbered(pid::e1_37_1::Setting{number, count}, std::move(label), hz);
}

}  // namespace

Result<SettingValue, RdmError> read_value(rdm::Controller& controller, const rdm::Uid& uid,
                                          std::uint16_t pid) {
  if (!carries(pid)) return RdmError::mismatch(uid, pid, "not a setting a template carries");
  auto reply = controller.get_sub(uid, 0, pid, {});
  if (!reply) return std::move(reply).error();
  const rdm::Bytes& d = *reply;
  const std::size_t length = reply_length(pid);
  if (d.size() != length)
    return RdmError::bad_data(uid, pid, pid::ParamError::wrong_length(length, d.size()));
  switch (pid) {
    case pid::kDmxPersonality:
      return SettingValue(kinds::Personality{d[0]});
    case pid::kLampOnMode:
      return SettingValue(kinds::LampOnMode{d[0]});
    case pid::kPanInvert:
    case pid::kTiltInvert:
    case pid::kPanTiltSwap:
      if (d[0] > 1) return RdmError::bad_data(uid, pid, pid::ParamError::bad_value(d[0]));
      return SettingValue(kinds::Flag{d[0] == 1});
    case pid::kPowerOnSelfTest:
      return SettingValue(kinds::Flag{d[0] != 0});
    case pid::kDmxFailMode:
    case pid::kDmxStartupMode:
      return SettingValue(pid::e1_37_1::NoSignalMode::decode(d).value());
    case pid::kMinimumLevel:
      return SettingValue(pid::e1_37_1::MinimumLevel::decode(d).value());
    case pid::kMaximumLevel:
      return SettingValue(kinds::Level{be16(d)});
    case pid::kCurve:
    case pid::kOutputResponseTime:
    case pid::kModulationFrequency:
      return SettingValue(kinds::Choice{d[0]});
    default:  // IDENTIFY_MODE, PRESET_MERGEMODE
      return SettingValue(kinds::Code{d[0]});
  }
}

Sentence describe(rdm::Controller& controller, const rdm::Uid& uid, std::uint16_t pid,
                  const SettingValue& value, const text::Locale& locale) {
  Message words = std::visit(
      Overloaded{
          [&](const kinds::Personality& v) {
            std::string label;
            if (auto d = rdm::SubDevice(controller, uid).personality_description(v.number))
              label = std::move(d->description).into_display();
            return Message("reading-personality")
                .arg("labelled", !label.empty())
                .arg("label", std::move(label))
                .arg("number", v.number);
          },
          [](const kinds::LampOnMode& v) { return findings::readings::lamp_on_mode(v.code); },
          [](const kinds::Flag& v) { return Message("reading-on-off").arg("on", v.on); },
          [](const pid::e1_37_1::NoSignalMode& v) { return findings::readings::no_signal(v); },
          [](const pid::e1_37_1::MinimumLevel& v) { return findings::readings::minimum_level(v); },
          [](const kinds::Level& v) { return findings::readings::level(v.level); },
          [&](const kinds::Choice& v) { return numbered(controller, uid, pid, v.number); },
          [&](const kinds::Code& v) {
            return pid == pid::kIdentifyMode ? findings::readings::identify_mode(v.code)
                                             : findings::readings::merge_mode(v.code);
          },
      },
      static_cast<const SettingValue::variant&>(value));
  return Sentence(std::move(words), locale);
}

Result<SettingsTemplate, RdmError> read_template(rdm::Controller& controller, const rdm::Uid& uid,
                                                 const text::Locale& locale) {
  const rdm::SubDevice root(controller, uid);
  auto info = root.device_info();
  if (!info) return std::move(info).error();
  auto identity = controller.identity_with(uid, *info);
  if (!identity) return std::move(identity).error();
  auto brand = findings::snapshot::resolve_manufacturer(uid.manufacturer_id, *identity).first;
  std::vector<std::uint16_t> listed;
  if (auto supported = root.supported_parameters()) listed = std::move(*supported);

  SettingsTemplate out;
  for (const std::uint16_t pid : kTemplatePids) {
    const bool kept = pid == pid::kDmxPersonality
                          ? info->personality_count >= 2
                          : std::find(listed.begin(), listed.end(), pid) != listed.end();
    if (!kept) continue;
    auto value = read_value(controller, uid, pid);
    if (!value) {
      if (is_transport(value.error())) return std::move(value).error();
      out.problems.emplace_back(Message("template-not-read")
                                    .arg("uid", uid.to_string())
                                    .arg("name", name(pid))
                                    .arg("error", value.error().message()),
                                locale);
      continue;
    }
    Sentence reading = describe(controller, uid, pid, *value, locale);
    out.settings.push_back({pid, name(pid), std::move(*value), std::move(reading)});
  }

  const auto shown = [](std::optional<pid::text::Text>& t) -> std::optional<std::string> {
    if (!t) return std::nullopt;
    return std::move(*t).into_display();
  };
  out.manufacturer_id = uid.manufacturer_id;
  out.model_id = info->model_id;
  out.software_version_id = info->software_version_id;
  out.manufacturer = std::move(brand);
  out.model = shown(identity->model_description);
  out.software_version = shown(identity->software_version_label);
  out.source = uid;
  out.source_label = shown(identity->device_label);
  out.read_at_unix_ms = findings::snapshot::unix_ms(controller);
  return out;
}

Result<UnitResult, RdmError> apply_to_unit(rdm::Controller& controller, const rdm::Uid& uid,
                                           const SettingsTemplate& settings_template,
                                           bool dry_run, const text::Locale& locale,
                                           std::vector<SettingChange>* before_failure) {
  UnitResult out;
  out.uid = uid;
  bool silent = false;
  const auto line_failed = [&](RdmError error) {
    if (before_failure) *before_failure = out.changes;
    return error;
  };
  const auto problem = [&](const char* id, const SettingChange& change, const RdmError& error) {
    return Sentence(Message(id)
                        .arg("uid", uid.to_string())
                        .arg("name", change.name)
                        .arg("error", error.message()),
                    locale);
  };

  for (const TemplateSetting& setting : settings_template.settings) {
    SettingChange change;
    change.pid = setting.pid;
    change.name = setting.name;
    change.wanted = setting.value;
    change.wanted_reading = setting.reading;
    change.outcome = SettingOutcome::Unreadable;
    const auto record = [&] { out.changes.push_back(std::move(change)); };
    if (silent) {
      record();
      continue;
    }

    auto before = read_value(controller, uid, setting.pid);
    if (!before) {
      if (is_transport(before.error())) return line_failed(std::move(before).error());
      silent = is_silence(before.error());
      change.problem = problem("template-unreadable", change, before.error());
      record();
      continue;
    }
    const bool matches = *before == setting.value;
    change.before_reading =
        matches ? setting.reading : describe(controller, uid, setting.pid, *before, locale);
    change.before = std::move(*before);
    if (matches) {
      change.outcome = SettingOutcome::Matched;
      record();
      continue;
    }
    if (dry_run) {
      change.outcome = SettingOutcome::WouldChange;
      record();
      continue;
    }

    std::optional<RdmError> refusal;
    if (const auto data = set_data(setting.pid, setting.value)) {
      auto sent = controller.request_matching(rdm::CommandClass::SetCommand, uid, 0, setting.pid,
                                              *data, false);
      if (!sent) refusal = std::move(sent).error();
    } else {
      refusal = RdmError::mismatch(uid, setting.pid, "template value does not fit this PID");
    }
    if (refusal) {
      if (is_transport(*refusal)) return line_failed(std::move(*refusal));
      if (is_silence(*refusal)) {
        // Unanswered is not refused: a unit that reboots on a new
        // personality took it. Nothing more is sent to it.
        silent = true;
        change.outcome = SettingOutcome::Unverified;
        change.problem = problem("template-unverified", change, *refusal);
      } else {
        change.outcome = SettingOutcome::Refused;
        change.problem = problem("template-refused", change, *refusal);
      }
      record();
      continue;
    }

    auto after = read_value(controller, uid, setting.pid);
    if (!after) {
      if (is_transport(after.error())) return line_failed(std::move(after).error());
      silent = is_silence(after.error());
      change.outcome = SettingOutcome::Unverified;
      change.problem = problem("template-unverified", change, after.error());
      record();
      continue;
    }
    if (*after == setting.value) {
      change.outcome = SettingOutcome::Changed;
      change.after_reading = setting.reading;
    } else {
      change.outcome = SettingOutcome::Unverified;
      change.problem = Sentence(
          Message("template-not-taken").arg("uid", uid.to_string()).arg("name", change.name),
          locale);
      change.after_reading = describe(controller, uid, setting.pid, *after, locale);
    }
    change.after = std::move(*after);
    record();
  }

  for (const SettingChange& c : out.changes) {
    out.changed += c.outcome == SettingOutcome::Changed;
    out.refused += c.outcome == SettingOutcome::Refused;
  }
  return out;
}

}  // namespace veltrix::tasks::template_
