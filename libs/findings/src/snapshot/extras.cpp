#include "veltrix/findings/snapshot/extras.hpp"

#include <vector>

#include "raw_decoders.hpp"
#include "veltrix/findings/assess/discovery_findings.hpp"
#include "veltrix/findings/assess/settings_findings.hpp"
#include "veltrix/findings/assess/unit_findings.hpp"
#include "veltrix/findings/snapshot/values.hpp"
#include "veltrix/findings/readings/readings.hpp"
#include "veltrix/findings/snapshot/optional.hpp"
#include "veltrix/rdm/pid/catalogue.hpp"
#include "veltrix/rdm/pid/config/controller_flags.hpp"
#include "veltrix/rdm/pid/e1_37_1/preset_status.hpp"
#include "veltrix/rdm/pid/e1_37_5/device_strings.hpp"
#include "veltrix/rdm/pid/ids.hpp"
#include "veltrix/rdm/pid/product/product_category.hpp"
#include "veltrix/rdm/pid/product/product_detail.hpp"
#include "veltrix/rdm/sub_device.hpp"

namespace veltrix::findings::snapshot {
namespace {

namespace ids = rdm::pid;
namespace e1_37_1 = rdm::pid::e1_37_1;
using rdm::pid::text::Text;
using text::Message;
using text::Sentence;

Result<std::vector<Text>, rdm::pid::ParamError> tags(raw::Data data) {
  return rdm::pid::e1_37_5::decode_tags(data);
}

// What the findings need of the answers, beside the record.
struct Raw {
  std::optional<std::uint8_t> shipping_lock;
  std::optional<e1_37_1::LockState> lock;
  std::optional<std::string> lock_description;
  std::optional<std::uint8_t> power_state;
  std::optional<rdm::pid::config::PresetPlayback> playback;
  std::optional<e1_37_1::NoSignalMode> fail;
  std::optional<e1_37_1::NoSignalMode> startup;
  std::optional<e1_37_1::DimmerInfo> dimmer_info;
  std::optional<e1_37_1::MinimumLevel> minimum_level;
  std::optional<std::uint16_t> maximum_level;
  std::optional<std::uint16_t> proxied_count;
  std::vector<assess::SceneReference> scenes;
};

class Reader {
 public:
  Reader(rdm::Controller& controller, const rdm::Uid& uid,
         const std::optional<Supported>& supported, const text::Locale& locale,
         Problems& problems)
      : controller_(controller),
        uid_(uid),
        root_(controller, uid),
        supported_(supported),
        locale_(locale),
        problems_(problems) {}

  Result<DeviceExtras, rdm::RdmError> read(std::uint16_t product_category);

 private:
  bool gate(std::uint16_t pid) const { return !supported_ || supported_->has(pid); }

  // One GET through `optional`, named by the PID's standard name; none
  // without asking when `asked` is false.
  template <class F>
  auto ask(std::uint16_t pid, bool asked, F&& read)
      -> Result<std::optional<typename std::invoke_result_t<F>::value_type>, rdm::RdmError> {
    using T = typename std::invoke_result_t<F>::value_type;
    if (!asked) return std::optional<T>();
    return optional(read(), ids::name(pid).value_or(std::string_view{}), problems_);
  }
  template <class F>
  auto listed(std::uint16_t pid, F&& read) {
    return ask(pid, gate(pid), std::forward<F>(read));
  }

  Sentence say(Message message) const { return Sentence(std::move(message), locale_); }

  Status<rdm::RdmError> url(std::uint16_t pid, std::optional<std::string>& into);
  Status<rdm::RdmError> presets(DeviceExtras& extras, Raw& raw);
  Status<rdm::RdmError> dimmer(DeviceExtras& extras, Raw& raw);
  void findings(DeviceExtras& extras, Raw& raw) const;

  rdm::Controller& controller_;
  const rdm::Uid& uid_;
  rdm::SubDevice root_;
  const std::optional<Supported>& supported_;
  const text::Locale& locale_;
  Problems& problems_;
};

#define VELTRIX_TRY(var, expr)                     \
  auto var = (expr);                               \
  if (!var) return std::move(var).error()

Status<rdm::RdmError> Reader::url(std::uint16_t pid, std::optional<std::string>& into) {
  VELTRIX_TRY(read, listed(pid, [&] { return root_.url(pid); }));
  if (*read && !(*read)->shown.empty()) into = problems_.shown_opt(pid, *read);
  return Unit{};
}

Status<rdm::RdmError> Reader::presets(DeviceExtras& extras, Raw& raw) {
  if (!gate(ids::kPresetStatus)) return Unit{};
  struct Use {
    const char* word;
    std::optional<std::uint16_t> scene;
  };
  const Use uses[] = {
      {"playback", raw.playback ? std::optional(raw.playback->mode.value) : std::nullopt},
      {"fail", raw.fail ? std::optional(raw.fail->scene.value) : std::nullopt},
      {"startup", raw.startup ? std::optional(raw.startup->scene.value) : std::nullopt},
  };
  for (const Use& use : uses) {
    if (!use.scene || *use.scene == 0 || *use.scene == 0xFFFF) continue;
    const std::uint16_t scene = *use.scene;
    PresetEntry* known = nullptr;
    for (auto& e : extras.presets)
      if (e.scene == scene) known = &e;
    if (known) {
      known->referenced_by.emplace_back(use.word);
      raw.scenes.push_back({use.word, scene, known->programmed_code != 0});
      continue;
    }
    VELTRIX_TRY(status, optional(controller_.preset_status(uid_, scene), "PRESET_STATUS", problems_));
    if (!*status) continue;
    const auto& s = **status;
    extras.presets.push_back({scene,
                              {use.word},
                              say(readings::preset_programmed(s.programmed)),
                              s.programmed,
                              s.timing.up_fade,
                              s.timing.down_fade,
                              s.timing.wait});
    raw.scenes.push_back({use.word, scene, s.programmed != 0});
  }
  return Unit{};
}

Status<rdm::RdmError> Reader::dimmer(DeviceExtras& extras, Raw& raw) {
  VELTRIX_TRY(info, listed(ids::kDimmerInfo, [&] { return root_.dimmer_info(); }));
  VELTRIX_TRY(minimum, listed(ids::kMinimumLevel, [&] { return root_.minimum_level(); }));
  VELTRIX_TRY(maximum, listed(ids::kMaximumLevel, [&] { return root_.maximum_level(); }));
  VELTRIX_TRY(curve, listed(ids::kCurve, [&] { return root_.setting(ids::kCurve); }));
  VELTRIX_TRY(response, listed(ids::kOutputResponseTime,
                               [&] { return root_.setting(ids::kOutputResponseTime); }));
  VELTRIX_TRY(modulation, listed(ids::kModulationFrequency,
                                 [&] { return root_.setting(ids::kModulationFrequency); }));
  raw.dimmer_info = *info;
  raw.minimum_level = *minimum;
  raw.maximum_level = *maximum;
  if (!*info && !*minimum && !*maximum && !*curve && !*response && !*modulation) return Unit{};

  DimmerSettings d;
  if (*info) d.level_resolution_bits = (*info)->resolution;
  if (*minimum) d.minimum_level = say(readings::minimum_level(**minimum));
  if (*maximum) d.maximum_level = say(readings::level(**maximum));
  const struct {
    std::uint16_t described;
    const std::optional<e1_37_1::Setting>& setting;
    std::optional<Sentence>& into;
  } settings[] = {
      {ids::kCurveDescription, *curve, d.curve},
      {ids::kOutputResponseTimeDescription, *response, d.response_time},
      {ids::kModulationFrequencyDescription, *modulation, d.modulation_frequency},
  };
  for (const auto& s : settings) {
    if (!s.setting) continue;
    const std::uint8_t current = s.setting->current;
    std::optional<Text> label;
    std::optional<std::uint32_t> hz;
    if (s.described == ids::kModulationFrequencyDescription) {
      VELTRIX_TRY(read, ask(s.described, true,
                            [&] { return root_.modulation_frequency_description(current); }));
      if (*read) {
        label = std::move((*read)->description);
        hz = (*read)->frequency;
      }
    } else {
      VELTRIX_TRY(read, ask(s.described, true,
                            [&] { return root_.setting_description(s.described, current); }));
      if (*read) label = std::move((*read)->description);
    }
    s.into = say(readings::numbered(*s.setting, problems_.shown_opt(s.described, label), hz));
  }
  extras.dimmer = std::move(d);
  return Unit{};
}

void Reader::findings(DeviceExtras& extras, Raw& raw) const {
  auto& out = extras.findings;
  auto add = [&](std::vector<assess::Finding> more) {
    for (auto& f : more) out.push_back(std::move(f));
  };
  auto add_one = [&](std::optional<assess::Finding> f) {
    if (f) out.push_back(std::move(*f));
  };
  if (extras.discovery)
    add(assess::discovery_findings(*extras.discovery, raw.proxied_count, locale_));
  else if (controller_.from_table())
    out.emplace_back(assess::Severity::Ok, Message("discovery-listed"), locale_);
  if (controller_.transport().universe())
    out.emplace_back(assess::Severity::Ok, Message("network-unauthenticated"), locale_);
  if (extras.comms) add_one(assess::comms_finding(*extras.comms, locale_));
  if (extras.comms_nsc) add_one(assess::comms_nsc_finding(*extras.comms_nsc, extras.comms, locale_));
  add(assess::state_findings(
      {raw.shipping_lock, raw.lock, raw.lock_description, raw.power_state, raw.playback}, locale_));
  add(assess::no_signal_findings(raw.startup, raw.fail, locale_));
  add(assess::preset_findings(raw.scenes, locale_));
  add(assess::dimmer_findings(
      {extras.burn_in_hours, raw.maximum_level, raw.minimum_level, raw.dimmer_info}, locale_));
  add(assess::orientation_findings(extras.pan_invert, extras.tilt_invert, extras.pan_tilt_swap,
                                   locale_));
  if (extras.identifying) add_one(assess::identifying_finding(*extras.identifying, locale_));
  if (extras.identify_timeout_s)
    add_one(assess::identify_timeout_finding(*extras.identify_timeout_s, locale_));
}

Result<DeviceExtras, rdm::RdmError> Reader::read(std::uint16_t product_category) {
  DeviceExtras x;
  Raw raw;
  x.product_category = std::string(rdm::pid::product::ProductCategory{product_category}.name());
  if (auto it = controller_.mute_replies().find(uid_); it != controller_.mute_replies().end())
    x.discovery = it->second;

  {
    VELTRIX_TRY(serial, listed(ids::kSerialNumber, [&] {
                  return root_.get_decoded<Text>(ids::kSerialNumber, {},
                                                 &rdm::pid::e1_37_5::decode_serial_number);
                }));
    if (*serial) x.set_serial(ids::kSerialNumber, **serial, problems_);
  }
  for (auto [pid, into] : {std::pair{ids::kManufacturerUrl, &x.manufacturer_url},
                           std::pair{ids::kProductUrl, &x.product_url},
                           std::pair{ids::kFirmwareUrl, &x.firmware_url},
                           std::pair{ids::kMetadataJsonUrl, &x.metadata_url}}) {
    auto done = url(pid, *into);
    if (!done) return std::move(done).error();
  }
  {
    VELTRIX_TRY(lock, listed(ids::kShippingLock, [&] {
                  return root_.get_decoded<std::uint8_t>(ids::kShippingLock, {}, &raw::byte);
                }));
    raw.shipping_lock = *lock;
    if (*lock) x.shipping_lock = say(readings::shipping_lock(**lock));
  }
  {
    VELTRIX_TRY(unit, listed(ids::kDeviceUnitNumber, [&] {
                  return root_.get_decoded<std::uint32_t>(ids::kDeviceUnitNumber, {}, &raw::u32);
                }));
    if (*unit && **unit != 0) x.unit_number = **unit;
  }
  {
    VELTRIX_TRY(read, listed(ids::kListTags, [&] {
                  return root_.get_decoded<std::vector<Text>>(ids::kListTags, {}, &tags);
                }));
    if (*read)
      for (const Text& t : **read) x.tags.push_back(problems_.shown(ids::kListTags, t));
  }
  {
    VELTRIX_TRY(read, listed(ids::kProductDetailIdList, [&] { return root_.product_detail_ids(); }));
    if (*read)
      for (std::uint16_t code : **read) {
        const auto name = rdm::pid::product::ProductDetail{code}.name();
        x.product_details.push_back(name ? std::string(*name)
                                         : hex4(code));
      }
  }
  {
    VELTRIX_TRY(mode, listed(ids::kLampOnMode, [&] {
                  return root_.get_decoded<std::uint8_t>(ids::kLampOnMode, {}, &raw::byte);
                }));
    if (*mode) x.lamp_on_mode = say(readings::lamp_on_mode(**mode));
  }
  {
    VELTRIX_TRY(comms, listed(ids::kCommsStatus, [&] { return root_.comms_status(); }));
    x.comms = *comms;
    VELTRIX_TRY(nsc, listed(ids::kCommsStatusNsc, [&] { return root_.comms_status_nsc(); }));
    if (*nsc && (*nsc)->any()) x.comms_nsc = *nsc;
  }
  if (x.discovery && x.discovery->managed_proxy) {
    VELTRIX_TRY(count, listed(ids::kProxiedDeviceCount, [&] { return root_.proxied_device_count(); }));
    if (*count) raw.proxied_count = (*count)->device_count;
    VELTRIX_TRY(devices, listed(ids::kProxiedDevices, [&] { return root_.proxied_devices(); }));
    x.proxied_devices = std::move(*devices);
  }
  {
    VELTRIX_TRY(identifying, ask(ids::kIdentifyDevice, true, [&] { return root_.identify_device(); }));
    x.identifying = *identifying;
    VELTRIX_TRY(timeout, listed(ids::kIdentifyTimeout, [&] { return root_.identify_timeout(); }));
    x.identify_timeout_s = *timeout;
    VELTRIX_TRY(ready, listed(ids::kPowerOffReady, [&] { return root_.power_off_ready(); }));
    x.power_off_ready = *ready;
    VELTRIX_TRY(flags, listed(ids::kControllerFlagSupport,
                              [&] { return root_.controller_flag_support(); }));
    if (*flags) {
      std::vector<std::string> names;
      for (auto n : rdm::pid::config::ControllerFlags{**flags}.names()) names.emplace_back(n);
      x.controller_flags = std::move(names);
    }
    VELTRIX_TRY(sensors, listed(ids::kQueuedMessageSensorSubscribe,
                                [&] { return root_.sensor_subscriptions(); }));
    x.queued_sensors = std::move(*sensors);
  }
  {
    VELTRIX_TRY(power, listed(ids::kPowerState, [&] { return root_.power_state(); }));
    raw.power_state = *power;
    if (*power) x.power_state = say(readings::power_state(**power));
    VELTRIX_TRY(playback, listed(ids::kPresetPlayback, [&] { return root_.preset_playback(); }));
    raw.playback = *playback;
    if (*playback) x.preset_playback = say(readings::preset_playback(**playback));
  }
  {
    VELTRIX_TRY(pan, listed(ids::kPanInvert, [&] { return root_.pan_invert(); }));
    x.pan_invert = *pan;
    VELTRIX_TRY(tilt, listed(ids::kTiltInvert, [&] { return root_.tilt_invert(); }));
    x.tilt_invert = *tilt;
    VELTRIX_TRY(swap, listed(ids::kPanTiltSwap, [&] { return root_.pan_tilt_swap(); }));
    x.pan_tilt_swap = *swap;
  }
  {
    VELTRIX_TRY(lock, listed(ids::kLockState, [&] { return root_.lock_state(); }));
    if (*lock) {
      raw.lock = *lock;
      if ((*lock)->state != 0) {
        const std::uint8_t state = (*lock)->state;
        VELTRIX_TRY(description, ask(ids::kLockStateDescription, true, [&] {
                      return root_.setting_description(ids::kLockStateDescription, state);
                    }));
        if (*description && !(*description)->description.shown.empty())
          raw.lock_description = (*description)->description.shown;
      }
      x.lock_state = say(readings::lock_state(**lock, raw.lock_description));
    }
  }
  {
    VELTRIX_TRY(fail, listed(ids::kDmxFailMode, [&] { return root_.no_signal_mode(ids::kDmxFailMode); }));
    raw.fail = *fail;
    if (*fail) x.dmx_fail_mode = say(readings::no_signal(**fail));
    VELTRIX_TRY(startup, listed(ids::kDmxStartupMode,
                                [&] { return root_.no_signal_mode(ids::kDmxStartupMode); }));
    raw.startup = *startup;
    if (*startup) x.dmx_startup_mode = say(readings::no_signal(**startup));
  }
  {
    VELTRIX_TRY(burn_in, listed(ids::kBurnIn, [&] { return root_.burn_in(); }));
    x.burn_in_hours = *burn_in;
    VELTRIX_TRY(mode, listed(ids::kIdentifyMode, [&] { return root_.identify_mode(); }));
    if (*mode) x.identify_mode = say(readings::identify_mode(**mode));
    VELTRIX_TRY(self_test, listed(ids::kPowerOnSelfTest, [&] { return root_.power_on_self_test(); }));
    x.power_on_self_test = *self_test;
    VELTRIX_TRY(merge, listed(ids::kPresetMergemode, [&] { return root_.preset_mergemode(); }));
    if (*merge) x.preset_merge_mode = say(readings::merge_mode(**merge));
    VELTRIX_TRY(info, listed(ids::kPresetInfo, [&] { return root_.preset_info(); }));
    x.preset_info = std::move(*info);
  }
  if (auto done = presets(x, raw); !done) return std::move(done).error();
  {
    VELTRIX_TRY(block, listed(ids::kDmxBlockAddress, [&] { return root_.block_address(); }));
    if (*block) x.dmx_block_address = say(readings::block_address(**block));
  }
  if (auto done = dimmer(x, raw); !done) return std::move(done).error();

  findings(x, raw);
  return x;
}

#undef VELTRIX_TRY

}  // namespace

Result<DeviceExtras, rdm::RdmError> read_extras(rdm::Controller& controller, const rdm::Uid& uid,
                                                std::uint16_t product_category,
                                                const std::optional<Supported>& supported,
                                                const text::Locale& locale, Problems& problems) {
  return Reader(controller, uid, supported, locale, problems).read(product_category);
}

void DeviceExtras::set_serial(std::uint16_t pid, const Text& text, Problems& problems) {
  std::string shown = problems.shown(pid, text);
  serial_number_pid = pid;
  serial_number_blank = shown.empty();
  if (shown.empty())
    serial_number.reset();
  else
    serial_number = std::move(shown);
}

namespace {

const manufacturer_pids::PidEntry* entry(const manufacturer_pids::ManufacturerPids& tables,
                                         std::uint16_t manufacturer, std::uint16_t pid) {
  const auto it = tables.entries().find({manufacturer, pid});
  return it == tables.entries().end() ? nullptr : &it->second;
}

}  // namespace

bool names_serial(const manufacturer_pids::ManufacturerPids& tables, std::uint16_t manufacturer,
                  std::uint16_t pid) {
  const auto* e = entry(tables, manufacturer, pid);
  return e && e->name == ids::name(ids::kSerialNumber);
}

std::optional<std::string> names_total(const manufacturer_pids::ManufacturerPids& tables,
                                       std::uint16_t manufacturer, std::uint16_t pid) {
  const auto* e = entry(tables, manufacturer, pid);
  if (!e) return std::nullopt;
  if (e->name == "DEVICE_HOURS_TOTAL") return "device_hours";
  if (e->name == "LAMP_HOURS_TOTAL") return "lamp_hours";
  if (e->name == "POWER_CYCLES_TOTAL") return "power_cycles";
  return std::nullopt;
}

}  // namespace veltrix::findings::snapshot
