// The bench's reading of every GET answer the simulated units give, against
// OLA's: OLA's PID store decodes each answer's parameter data, the bench
// reads the same bytes through its own unit reads (and, for a sensor's
// value, the snapshot's reading of it), and the two must agree field by
// field. Where the bench reads a field its own way on purpose, the
// difference is listed below and named.
#include <gtest/gtest.h>
#include <ola/messaging/Message.h>
#include <ola/messaging/MessageVisitor.h>
#include <ola/rdm/PidStore.h>
#include <ola/rdm/PidStoreHelper.h>
#include <ola/rdm/RDMEnums.h>

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "veltrix/findings/snapshot/sensor_reading.hpp"
#include "veltrix/rdm/packet.hpp"
#include "veltrix/rdm/pid/catalogue.hpp"
#include "veltrix/rdm/pid/config/counter.hpp"
#include "veltrix/rdm/pid/e1_37_1/setting.hpp"
#include "veltrix/rdm/pid/ids.hpp"
#include "veltrix/rdm/pid/slot/slot_info.hpp"
#include "veltrix/rdm/sim/sim_device.hpp"
#include "veltrix/rdm/sub_device.hpp"
#include "veltrix/testing/fake_line.hpp"

namespace veltrix::findings::ola_readings_test {

namespace pid = rdm::pid;
using rdm::sim::SimDevice;
using testing::Answer;

// One field as read: its name (OLA's) and its value as text.
struct Field {
  std::string name;
  std::string value;
  friend bool operator==(const Field&, const Field&) = default;
};
using Fields = std::vector<Field>;

void PrintTo(const Field& f, std::ostream* out) {
  *out << f.name << "=" << f.value;
}

std::string shown(double v) {
  std::ostringstream out;
  out << v;
  return out.str();
}

// OLA's message, flattened in its order; the members of a repeated group
// follow one another.
class Flatten final : public ola::messaging::MessageVisitor {
 public:
  Fields fields;

  void Visit(const ola::messaging::BoolMessageField* f) override {
    add(f->GetDescriptor()->Name(), f->Value() ? "1" : "0");
  }
  void Visit(const ola::messaging::IPV4MessageField* f) override {
    add(f->GetDescriptor()->Name(), f->Value().ToString());
  }
  void Visit(const ola::messaging::MACMessageField* f) override {
    add(f->GetDescriptor()->Name(), f->Value().ToString());
  }
  void Visit(const ola::messaging::UIDMessageField* f) override {
    add(f->GetDescriptor()->Name(), f->Value().ToString());
  }
  void Visit(const ola::messaging::StringMessageField* f) override {
    add(f->GetDescriptor()->Name(), f->Value());
  }
  void Visit(const ola::messaging::BasicMessageField<std::uint8_t>* f) override { integer(f); }
  void Visit(const ola::messaging::BasicMessageField<std::uint16_t>* f) override { integer(f); }
  void Visit(const ola::messaging::BasicMessageField<std::uint32_t>* f) override { integer(f); }
  void Visit(const ola::messaging::BasicMessageField<std::int8_t>* f) override { integer(f); }
  void Visit(const ola::messaging::BasicMessageField<std::int16_t>* f) override { integer(f); }
  void Visit(const ola::messaging::BasicMessageField<std::int32_t>* f) override { integer(f); }
  void Visit(const ola::messaging::GroupMessageField*) override {}
  void PostVisit(const ola::messaging::GroupMessageField*) override {}

 private:
  template <class T>
  void integer(const ola::messaging::BasicMessageField<T>* f) {
    add(f->GetDescriptor()->Name(), std::to_string(static_cast<long long>(f->Value())));
  }
  void add(std::string name, std::string value) {
    fields.push_back({std::move(name), std::move(value)});
  }
};

std::string value_of(const Fields& fields, const std::string& name) {
  for (const Field& f : fields)
    if (f.name == name) return f.value;
  return {};
}

// What OLA's PID store reads in one GET answer.
class Ola {
 public:
  Ola() : helper_("/usr/share/ola/pids") {}
  bool init() { return helper_.Init(); }

  bool knows(std::uint16_t number) const {
    const auto* d = helper_.GetDescriptor(number, 0);
    return d && d->GetResponse();
  }
  std::optional<Fields> read(std::uint16_t number, const rdm::Bytes& data) {
    const auto* d = helper_.GetDescriptor(number, 0);
    std::unique_ptr<const ola::messaging::Message> message(helper_.DeserializeMessage(
        d->GetResponse(), data.data(), static_cast<unsigned>(data.size())));
    if (!message) return std::nullopt;
    Flatten flat;
    message->Accept(&flat);
    return flat.fields;
  }

 private:
  ola::rdm::PidStoreHelper helper_;
};

// What a unit said of itself, for the reads that need it.
struct Unit {
  std::map<std::uint8_t, pid::sensor::SensorDefinition>
      sensors;                                 // by number, as the bench read them
  std::map<std::uint8_t, Fields> ola_sensors;  // the same, as OLA read them
};

template <class T>
std::optional<T> read_or_fail(Result<T, rdm::RdmError> read, const char* what) {
  if (read) return std::move(*read);
  ADD_FAILURE() << what << ": " << read.error().message();
  return std::nullopt;
}

// The bench's reading of one answer: the unit read the bench itself uses for
// the parameter, given exactly the answer's bytes.
using BenchRead =
    std::function<std::optional<Fields>(const rdm::SubDevice&, const rdm::Bytes& request, Unit&)>;

Fields text(const std::string& name, const pid::text::Text& t) {
  return {{name, t.shown}};
}

BenchRead label(std::uint16_t number, std::string name) {
  return
      [number, name](const rdm::SubDevice& d, const rdm::Bytes&, Unit&) -> std::optional<Fields> {
        auto t = read_or_fail(d.label(number), "label");
        if (!t) return std::nullopt;
        return text(name, *t);
      };
}

BenchRead counter(pid::config::Counter which, std::string name) {
  return [which, name](const rdm::SubDevice& d, const rdm::Bytes&, Unit&) -> std::optional<Fields> {
    auto n = read_or_fail(d.counter(which), "counter");
    if (!n) return std::nullopt;
    return Fields{{name, std::to_string(*n)}};
  };
}

// A read of one number or flag, under OLA's name for it.
template <class T>
BenchRead scalar(rdm::SubDevice::Read<T> (rdm::SubDevice::*read)() const, std::string name) {
  return [read, name](const rdm::SubDevice& d, const rdm::Bytes&, Unit&) -> std::optional<Fields> {
    auto v = read_or_fail((d.*read)(), name.c_str());
    if (!v) return std::nullopt;
    return Fields{{name, std::to_string(static_cast<long long>(*v))}};
  };
}

// A setting of E1.37-1 (current of count), under OLA's names.
BenchRead setting(std::uint16_t number, std::string current, std::string count) {
  return [=](const rdm::SubDevice& d, const rdm::Bytes&, Unit&) -> std::optional<Fields> {
    auto v = read_or_fail(d.setting(number), current.c_str());
    if (!v) return std::nullopt;
    return Fields{{current, std::to_string(v->current)}, {count, std::to_string(v->count)}};
  };
}

// DMX_FAIL_MODE or DMX_STARTUP_MODE, under OLA's names.
BenchRead no_signal(std::uint16_t number, std::string delay) {
  return [=](const rdm::SubDevice& d, const rdm::Bytes&, Unit&) -> std::optional<Fields> {
    auto v = read_or_fail(d.no_signal_mode(number), delay.c_str());
    if (!v) return std::nullopt;
    return Fields{{"scene_number", std::to_string(v->scene.value)},
                  {delay, std::to_string(v->delay)},
                  {"hold_time", std::to_string(v->hold)},
                  {"level", std::to_string(v->level)}};
  };
}

// The answer through one of the bench's own decoders, as its reads use them.
template <class T, class ToFields>
BenchRead decoded(std::uint16_t number, rdm::SubDevice::Decoder<T> decode, ToFields to_fields) {
  return [=](const rdm::SubDevice& d, const rdm::Bytes& request, Unit&) -> std::optional<Fields> {
    auto v = read_or_fail(d.get_decoded<T>(number, request, decode), "decoded");
    if (!v) return std::nullopt;
    return to_fields(*v);
  };
}

const std::map<std::uint16_t, BenchRead>& bench_reads() {
  static const std::map<std::uint16_t, BenchRead> reads = {
      {pid::kDeviceInfo,
       [](const rdm::SubDevice& d, const rdm::Bytes&, Unit&) -> std::optional<Fields> {
         auto i = read_or_fail(d.device_info(), "DEVICE_INFO");
         if (!i) return std::nullopt;
         return Fields{{"protocol_major", std::to_string(i->protocol_version >> 8)},
                       {"protocol_minor", std::to_string(i->protocol_version & 0xFF)},
                       {"device_model", std::to_string(i->model_id)},
                       {"product_category", std::to_string(i->product_category.value)},
                       {"software_version", std::to_string(i->software_version_id)},
                       {"dmx_footprint", std::to_string(i->dmx_footprint)},
                       {"current_personality", std::to_string(i->personality_current)},
                       {"personality_count", std::to_string(i->personality_count)},
                       {"dmx_start_address", std::to_string(i->dmx_start_address)},
                       {"sub_device_count", std::to_string(i->sub_device_count)},
                       {"sensor_count", std::to_string(i->sensor_count)}};
       }},
      {pid::kSupportedParameters,
       [](const rdm::SubDevice& d, const rdm::Bytes&, Unit&) -> std::optional<Fields> {
         auto list = read_or_fail(d.supported_parameters(), "SUPPORTED_PARAMETERS");
         if (!list) return std::nullopt;
         Fields out;
         for (std::uint16_t p : *list) out.push_back({"param_id", std::to_string(p)});
         return out;
       }},
      {pid::kProductDetailIdList,
       [](const rdm::SubDevice& d, const rdm::Bytes&, Unit&) -> std::optional<Fields> {
         auto list = read_or_fail(d.product_detail_ids(), "PRODUCT_DETAIL_ID_LIST");
         if (!list) return std::nullopt;
         Fields out;
         for (std::uint16_t p : *list) out.push_back({"detail_id", std::to_string(p)});
         return out;
       }},
      {pid::kDeviceModelDescription, label(pid::kDeviceModelDescription, "description")},
      {pid::kManufacturerLabel, label(pid::kManufacturerLabel, "label")},
      {pid::kDeviceLabel, label(pid::kDeviceLabel, "label")},
      {pid::kSoftwareVersionLabel, label(pid::kSoftwareVersionLabel, "label")},
      {pid::kBootSoftwareVersionLabel, label(pid::kBootSoftwareVersionLabel, "label")},
      {pid::kDmxPersonalityDescription,
       [](const rdm::SubDevice& d, const rdm::Bytes& request, Unit&) -> std::optional<Fields> {
         auto p =
             read_or_fail(d.personality_description(request.at(0)), "DMX_PERSONALITY_DESCRIPTION");
         if (!p) return std::nullopt;
         Fields out{{"personality", std::to_string(p->number)},
                    {"slots_required", std::to_string(p->footprint)}};
         out.push_back({"name", p->description.shown});
         return out;
       }},
      {pid::kDmxStartAddress,
       [](const rdm::SubDevice& d, const rdm::Bytes&, Unit&) -> std::optional<Fields> {
         auto a = read_or_fail(d.dmx_start_address(), "DMX_START_ADDRESS");
         if (!a) return std::nullopt;
         return Fields{{"dmx_address", std::to_string(*a)}};
       }},
      {pid::kSensorDefinition,
       [](const rdm::SubDevice& d, const rdm::Bytes& request, Unit& unit) -> std::optional<Fields> {
         auto s = read_or_fail(d.sensor_definition(request.at(0)), "SENSOR_DEFINITION");
         if (!s) return std::nullopt;
         unit.sensors[s->number] = *s;
         return Fields{{"sensor_number", std::to_string(s->number)},
                       {"type", std::to_string(s->type.value)},
                       {"unit", std::to_string(s->unit)},
                       {"prefix", std::to_string(s->prefix)},
                       {"range_min", std::to_string(s->range_min)},
                       {"range_max", std::to_string(s->range_max)},
                       {"normal_min", std::to_string(s->normal_min)},
                       {"normal_max", std::to_string(s->normal_max)},
                       {"supports_recording", std::to_string(s->recorded_value_support)},
                       {"name", s->description.shown}};
       }},
      // A sensor's value as the snapshot reads it: the detected and recorded
      // values only where the sensor's definition says the unit keeps them.
      {pid::kSensorValue,
       [](const rdm::SubDevice& d, const rdm::Bytes& request, Unit& unit) -> std::optional<Fields> {
         auto v = read_or_fail(d.sensor_value(request.at(0)), "SENSOR_VALUE");
         if (!v) return std::nullopt;
         const auto definition = unit.sensors.find(v->number);
         if (definition == unit.sensors.end()) {
           ADD_FAILURE() << "SENSOR_VALUE " << int(v->number) << " before its definition";
           return std::nullopt;
         }
         const auto r = snapshot::SensorReading::from_parts(definition->second, *v);
         Fields out{{"sensor_number", std::to_string(r.number)}, {"present_value", shown(r.value)}};
         if (r.lowest) out.push_back({"lowest", shown(*r.lowest)});
         if (r.highest) out.push_back({"highest", shown(*r.highest)});
         if (r.recorded) out.push_back({"recorded", shown(*r.recorded)});
         return out;
       }},
      {pid::kDeviceHours, counter(pid::config::Counter::DeviceHours, "hours")},
      {pid::kLampHours, counter(pid::config::Counter::LampHours, "hours")},
      {pid::kLampStrikes, counter(pid::config::Counter::LampStrikes, "strikes")},
      {pid::kDevicePowerCycles, counter(pid::config::Counter::PowerCycles, "power_cycles")},
      {pid::kBurnIn, scalar(&rdm::SubDevice::burn_in, "hours_remaining")},
      {pid::kLampState, scalar(&rdm::SubDevice::lamp_state, "state")},
      {pid::kPowerState, scalar(&rdm::SubDevice::power_state, "power_state")},
      {pid::kIdentifyMode, scalar(&rdm::SubDevice::identify_mode, "identify_mode")},
      {pid::kPresetMergemode, scalar(&rdm::SubDevice::preset_mergemode, "merge_mode")},
      {pid::kPanInvert, scalar(&rdm::SubDevice::pan_invert, "invert")},
      {pid::kTiltInvert, scalar(&rdm::SubDevice::tilt_invert, "invert")},
      {pid::kPanTiltSwap, scalar(&rdm::SubDevice::pan_tilt_swap, "swap")},
      {pid::kPowerOnSelfTest, scalar(&rdm::SubDevice::power_on_self_test, "power_on_self_test")},
      {pid::kMaximumLevel, scalar(&rdm::SubDevice::maximum_level, "maximum_level")},
      {pid::kCurve, setting(pid::kCurve, "current_curve", "number_curves")},
      {pid::kOutputResponseTime,
       setting(pid::kOutputResponseTime, "current_response_time", "number_response_options")},
      {pid::kDmxFailMode, no_signal(pid::kDmxFailMode, "loss_of_signal_delay")},
      {pid::kDmxStartupMode, no_signal(pid::kDmxStartupMode, "startup_delay")},
      {pid::kDmxPersonality, decoded<pid::e1_37_1::Setting>(
                                 pid::kDmxPersonality, &pid::e1_37_1::Setting::decode,
                                 [](const pid::e1_37_1::Setting& v) {
                                   return Fields{{"current_personality", std::to_string(v.current)},
                                                 {"personality_count", std::to_string(v.count)}};
                                 })},
      {pid::kDmxBlockAddress,
       [](const rdm::SubDevice& d, const rdm::Bytes&, Unit&) -> std::optional<Fields> {
         auto v = read_or_fail(d.block_address(), "DMX_BLOCK_ADDRESS");
         if (!v) return std::nullopt;
         return Fields{{"sub_device_footprint", std::to_string(v->footprint)},
                       {"base_dmx_address", std::to_string(v->base_address.value_or(0xFFFF))}};
       }},
      {pid::kLockState,
       [](const rdm::SubDevice& d, const rdm::Bytes&, Unit&) -> std::optional<Fields> {
         auto v = read_or_fail(d.lock_state(), "LOCK_STATE");
         if (!v) return std::nullopt;
         return Fields{{"current_lock_state", std::to_string(v->state)},
                       {"number_of_lock_states", std::to_string(v->count)}};
       }},
      {pid::kMinimumLevel,
       [](const rdm::SubDevice& d, const rdm::Bytes&, Unit&) -> std::optional<Fields> {
         auto v = read_or_fail(d.minimum_level(), "MINIMUM_LEVEL");
         if (!v) return std::nullopt;
         return Fields{{"minimum_level_increasing", std::to_string(v->increasing)},
                       {"minimum_level_decreasing", std::to_string(v->decreasing)},
                       {"on_below_minimum", v->on_below_minimum ? "1" : "0"}};
       }},
      {pid::kDimmerInfo,
       [](const rdm::SubDevice& d, const rdm::Bytes&, Unit&) -> std::optional<Fields> {
         auto v = read_or_fail(d.dimmer_info(), "DIMMER_INFO");
         if (!v) return std::nullopt;
         return Fields{{"minimum_level_lower", std::to_string(v->min_lower)},
                       {"minimum_level_upper", std::to_string(v->min_upper)},
                       {"maximum_level_lower", std::to_string(v->max_lower)},
                       {"maximum_level_upper", std::to_string(v->max_upper)},
                       {"number_curves_supported", std::to_string(v->curve_count)},
                       {"levels_resolution", std::to_string(v->resolution)},
                       {"split_levels_supported", v->split_levels ? "1" : "0"}};
       }},
      {pid::kPresetPlayback,
       [](const rdm::SubDevice& d, const rdm::Bytes&, Unit&) -> std::optional<Fields> {
         auto v = read_or_fail(d.preset_playback(), "PRESET_PLAYBACK");
         if (!v) return std::nullopt;
         return Fields{{"mode", std::to_string(v->mode.value)},
                       {"level", std::to_string(v->level)}};
       }},
      {pid::kCommsStatus,
       [](const rdm::SubDevice& d, const rdm::Bytes&, Unit&) -> std::optional<Fields> {
         auto v = read_or_fail(d.comms_status(), "COMMS_STATUS");
         if (!v) return std::nullopt;
         return Fields{{"short_message", std::to_string(v->short_message)},
                       {"length_mismatch", std::to_string(v->length_mismatch)},
                       {"checksum_fail", std::to_string(v->checksum_fail)}};
       }},
      {pid::kSlotInfo,
       decoded<std::vector<pid::slot::SlotInfo>>(
           pid::kSlotInfo, &pid::slot::decode_slot_info,
           [](const std::vector<pid::slot::SlotInfo>& slots) {
             Fields out;
             for (const auto& slot : slots) {
               out.push_back({"slot_offset", std::to_string(slot.slot_offset)});
               out.push_back({"slot_type", std::to_string(slot.slot_type)});
               out.push_back({"slot_label_id", std::to_string(slot.slot_label_id.value)});
             }
             return out;
           })},
      {pid::kDefaultSlotValue,
       decoded<std::vector<pid::slot::DefaultSlotValue>>(
           pid::kDefaultSlotValue, &pid::slot::decode_default_slot_values,
           [](const std::vector<pid::slot::DefaultSlotValue>& slots) {
             Fields out;
             for (const auto& slot : slots) {
               out.push_back({"slot_offset", std::to_string(slot.slot_offset)});
               out.push_back({"default_slot_value", std::to_string(slot.default_value)});
             }
             return out;
           })},
      {pid::kIdentifyDevice,
       [](const rdm::SubDevice& d, const rdm::Bytes&, Unit&) -> std::optional<Fields> {
         auto on = read_or_fail(d.identify_device(), "IDENTIFY_DEVICE");
         if (!on) return std::nullopt;
         return Fields{{"identify_state", *on ? "1" : "0"}};
       }},
  };
  return reads;
}

// OLA's reading, made comparable: a sensor's value shows the detected and
// recorded values only where its definition's support byte has OLA's bits
// for them (SENSOR_RECORDED_RANGE_VALUES, SENSOR_RECORDED_VALUE), each scaled
// by the definition's prefix as the bench shows every sensor value.
Fields as_shown(std::uint16_t parameter, Fields ola, const Unit& unit) {
  if (parameter != pid::kSensorValue) return ola;
  const auto n = static_cast<std::uint8_t>(std::stoi(value_of(ola, "sensor_number")));
  const auto definition = unit.sensors.find(n);
  const auto ola_definition = unit.ola_sensors.find(n);
  if (definition == unit.sensors.end() || ola_definition == unit.ola_sensors.end()) return ola;
  const auto support =
      static_cast<std::uint8_t>(std::stoi(value_of(ola_definition->second, "supports_recording")));
  const auto scaled = [&](const char* name) {
    return shown(
        definition->second.scale(static_cast<std::int16_t>(std::stoi(value_of(ola, name)))));
  };
  Fields out{{"sensor_number", value_of(ola, "sensor_number")},
             {"present_value", scaled("present_value")}};
  if (support & ola::rdm::SENSOR_RECORDED_RANGE_VALUES) {
    out.push_back({"lowest", scaled("lowest")});
    out.push_back({"highest", scaled("highest")});
  }
  if (support & ola::rdm::SENSOR_RECORDED_VALUE) out.push_back({"recorded", scaled("recorded")});
  return out;
}

// Answered standard parameters whose reading the bench keeps in a form of its
// own that does not map field by field onto OLA's: each named, with why.
const std::map<std::uint16_t, const char*>& not_field_by_field() {
  static const std::map<std::uint16_t, const char*> kept = {
      {pid::kParameterDescription, "read into the bench's parameter metadata, not a flat record"},
      {pid::kStatusMessages, "read as status entries with their texts"},
      {pid::kQueuedMessage, "its answer is another parameter's"},
      {pid::kPresetInfo,
       "a time range whose two ends are both 0xFFFF is read as none (the unit does not "
       "implement that message), where OLA gives the two numbers"},
      {pid::kPerformSelftest, "read only by the self-test run, as whether a test is still going"},
      {pid::kLockPin, "never asked of a unit by the bench's reads: it is the unit's PIN"},
  };
  return kept;
}

// The parameter data of each GET to ask of a unit for `number`: one request
// per sensor or personality where the parameter takes an index.
std::vector<rdm::Bytes> requests_for(std::uint16_t number, const SimDevice& unit) {
  std::vector<rdm::Bytes> out;
  if (number == pid::kSensorDefinition || number == pid::kSensorValue) {
    for (std::size_t n = 0; n < unit.sensors.size(); ++n)
      out.push_back({static_cast<std::uint8_t>(n)});
  } else if (number == pid::kDmxPersonalityDescription) {
    for (const auto& p : unit.personalities) out.push_back({p.number});
  } else if (number == pid::kStatusMessages) {
    out.push_back({0x02});
  } else {
    out.push_back({});
  }
  return out;
}

std::optional<rdm::RdmPacket> ask(SimDevice& unit, std::uint16_t number, const rdm::Bytes& data) {
  rdm::RdmPacket get{.destination = unit.uid,
                     .source = testing::kFakeController,
                     .transaction_number = 1,
                     .port_id_or_response_type = 1,
                     .command_class = rdm::CommandClass::GetCommand,
                     .pid = number,
                     .parameter_data = data};
  auto reply = unit.respond(get);
  if (!reply || reply->response_type() != rdm::ResponseType::Ack) return std::nullopt;
  return reply;
}

TEST(OlaReadings, EveryStandardGetAnswerOfTheSimulatedUnitsReadsAsOlaReadsIt) {
  Ola ola;
  ASSERT_TRUE(ola.init()) << "OLA's PID store in /usr/share/ola/pids";
  struct Kind {
    const char* name;
    SimDevice unit;
  };
  std::vector<Kind> kinds = {{"aura", SimDevice::mac_aura(0x0A1B2C3D)},
                             {"dimmer", SimDevice::sim_dimmer(0x42)},
                             {"rack", SimDevice::sim_rack(0x100)}};
  std::size_t compared = 0;
  std::set<std::string> parameters_compared;
  for (Kind& kind : kinds) {
    SCOPED_TRACE(kind.name);
    // RECORD_SENSORS first, so that the recorded values are the unit's own.
    rdm::RdmPacket record{.destination = kind.unit.uid,
                          .source = testing::kFakeController,
                          .transaction_number = 1,
                          .port_id_or_response_type = 1,
                          .command_class = rdm::CommandClass::SetCommand,
                          .pid = pid::kRecordSensors,
                          .parameter_data = {0xFF}};
    (void)kind.unit.respond(record);

    std::vector<std::uint16_t> asked = {pid::kSupportedParameters, pid::kDeviceInfo,
                                        pid::kSoftwareVersionLabel, pid::kIdentifyDevice};
    if (auto listed = ask(kind.unit, pid::kSupportedParameters, {})) {
      for (std::size_t i = 0; i + 1 < listed->parameter_data.size(); i += 2) {
        const std::uint16_t p = static_cast<std::uint16_t>(listed->parameter_data[i] << 8 |
                                                           listed->parameter_data[i + 1]);
        if (std::find(asked.begin(), asked.end(), p) == asked.end()) asked.push_back(p);
      }
    }
    // A sensor's definition is read before its value.
    std::stable_sort(asked.begin(), asked.end(), [](std::uint16_t a, std::uint16_t b) {
      return a == pid::kSensorDefinition && b == pid::kSensorValue;
    });
    Unit unit;
    for (const std::uint16_t number : asked) {
      if (pid::is_manufacturer_specific(number) || !pid::named(number) || !ola.knows(number))
        continue;
      const std::string name(*pid::name(number));
      for (const rdm::Bytes& data : requests_for(number, kind.unit)) {
        SCOPED_TRACE(name + (data.empty() ? "" : " " + std::to_string(data[0])));
        const auto answer = ask(kind.unit, number, data);
        if (!answer) continue;
        const auto olas = ola.read(number, answer->parameter_data);
        ASSERT_TRUE(olas) << "OLA could not read the answer";
        if (number == pid::kSensorDefinition) unit.ola_sensors[data.at(0)] = *olas;
        const auto read = bench_reads().find(number);
        if (read == bench_reads().end()) {
          EXPECT_TRUE(not_field_by_field().contains(number))
              << name
              << " is answered, and neither read here nor named as kept in a form of its own";
          continue;
        }
        testing::FakeLine line;
        line.fake->script(Answer::ack(answer->parameter_data));
        const rdm::SubDevice device(line.controller, kind.unit.uid);
        const auto bench = read->second(device, data, unit);
        if (!bench) continue;
        EXPECT_EQ(*bench, as_shown(number, *olas, unit));
        ++compared;
        parameters_compared.insert(name);
      }
    }
  }
  // Every kind answered the parameters above; the sensors' among them.
  EXPECT_TRUE(parameters_compared.contains("SENSOR_VALUE"));
  EXPECT_TRUE(parameters_compared.contains("DEVICE_INFO"));
  std::string names;
  for (const auto& n : parameters_compared) names += n + " ";
  RecordProperty("compared", std::to_string(compared) + " answers of " + names);
  std::cout << "compared " << compared << " answers of " << parameters_compared.size()
            << " parameters: " << names << "\n";
}

}  // namespace veltrix::findings::ola_readings_test
