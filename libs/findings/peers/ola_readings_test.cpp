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

#include "snapshot/raw_decoders.hpp"
#include "veltrix/findings/snapshot/sensor_reading.hpp"
#include "veltrix/rdm/packet.hpp"
#include "veltrix/rdm/pid/catalogue.hpp"
#include "veltrix/rdm/pid/config/counter.hpp"
#include "veltrix/rdm/pid/config/descriptions.hpp"
#include "veltrix/rdm/pid/e1_37_1/preset_status.hpp"
#include "veltrix/rdm/pid/e1_37_1/setting.hpp"
#include "veltrix/rdm/pid/e1_37_1/setting_description.hpp"
#include "veltrix/rdm/pid/ids.hpp"
#include "veltrix/rdm/pid/slot/slot_description.hpp"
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
  // Both the bench's and OLA's readings are brought to this form, so values of different types
  // compare as plain text. The name is OLA's spelling, and the bench's side has to use the same
  // one.
  std::string name;
  std::string value;
  // Compares name and text. Two Fields are vectors of these, so they are equal only with the same
  // fields in the same order and the same number of them: an extra field or two swapped fields
  // count as a disagreement.
  friend bool operator==(const Field&, const Field&) = default;
};
using Fields = std::vector<Field>;

// GoogleTest finds this by argument-dependent lookup when EXPECT_EQ fails and prints each field
// as, say, level=255 instead of a dump of the object's bytes.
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
  // Grows with each visited field and isn't cleared, so one Flatten serves one message; Ola::read
  // makes a new one for each answer.
  Fields fields;

  void Visit(const ola::messaging::BoolMessageField* f) override {
    // Flags become "1" or "0", the same text the bench's reads give for a bool, whether they write
    // it out or cast it to a number first.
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
  // The visitor interface has one overload for each integer width and sign; these six all go
  // through the one template below, so integers of every width get the same text.
  void Visit(const ola::messaging::BasicMessageField<std::uint8_t>* f) override { integer(f); }
  void Visit(const ola::messaging::BasicMessageField<std::uint16_t>* f) override { integer(f); }
  void Visit(const ola::messaging::BasicMessageField<std::uint32_t>* f) override { integer(f); }
  void Visit(const ola::messaging::BasicMessageField<std::int8_t>* f) override { integer(f); }
  void Visit(const ola::messaging::BasicMessageField<std::int16_t>* f) override { integer(f); }
  void Visit(const ola::messaging::BasicMessageField<std::int32_t>* f) override { integer(f); }
  // A group has no value of its own. OLA visits the fields inside it between this call and
  // PostVisit, so leaving both empty is what flattens the groups: two groups of three members give
  // six fields in a row.
  void Visit(const ola::messaging::GroupMessageField*) override {}
  void PostVisit(const ola::messaging::GroupMessageField*) override {}

 private:
  template <class T>
  void integer(const ola::messaging::BasicMessageField<T>* f) {
    // Cast to a type wide enough for all six integer types, so that a uint32 of 4294967295 stays
    // positive and an int8 of -1 stays "-1".
    add(f->GetDescriptor()->Name(), std::to_string(static_cast<long long>(f->Value())));
  }
  void add(std::string name, std::string value) {
    fields.push_back({std::move(name), std::move(value)});
  }
};

std::string value_of(const Fields& fields, const std::string& name) {
  // The first match wins, so for a repeated group this gives the first member's value.
  for (const Field& f : fields)
    if (f.name == name) return f.value;
  // An absent name gives an empty string. The test relies on this to tell whether a sensor reading
  // has a "lowest" field; a caller that passes the result to std::stoi needs the field to be
  // there, since std::stoi throws on empty text.
  return {};
}

// What OLA's PID store reads in one GET answer.
class Ola {
 public:
  Ola() : helper_("/usr/share/ola/pids") {}
  // Loads the PID definitions from the directory given above. It has to succeed before knows() or
  // read() can find a descriptor, which is why the test asserts it first.
  bool init() { return helper_.Init(); }

  // True when OLA has a definition of the parameter and that definition includes a GET response. A
  // parameter that can only be SET has no response to decode and is left out here. Manufacturer 0
  // is passed because the test asks about standard parameters.
  bool knows(std::uint16_t number) const {
    const auto* d = helper_.GetDescriptor(number, 0);
    return d && d->GetResponse();
  }
  std::optional<Fields> read(std::uint16_t number, const rdm::Bytes& data) {
    // Precondition: knows(number) is true. The descriptor is dereferenced below without a check,
    // and the test calls this with numbers that passed knows().
    const auto* d = helper_.GetDescriptor(number, 0);
    std::unique_ptr<const ola::messaging::Message> message(helper_.DeserializeMessage(
        d->GetResponse(), data.data(), static_cast<unsigned>(data.size())));
    // No message means that OLA couldn't fit the bytes to its definition. That differs from an
    // answer with no fields, such as an empty list, which comes back as an empty Fields.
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
  // Filled by the SENSOR_DEFINITION read in bench_reads() and needed by the SENSOR_VALUE read,
  // which can't scale a value or choose its fields without it. The key is the sensor number in the
  // answer.
  std::map<std::uint8_t, pid::sensor::SensorDefinition>
      sensors;                                 // by number, as the bench read them
  // Filled by the test loop under the sensor number in the request. as_shown() takes the support
  // byte from here, so which fields OLA's side shows doesn't depend on how the bench read that
  // byte.
  std::map<std::uint8_t, Fields> ola_sensors;  // the same, as OLA read them
};

template <class T>
std::optional<T> read_or_fail(Result<T, rdm::RdmError> read, const char* what) {
  if (read) return std::move(*read);
  // A non-fatal failure: it marks the test as failed and returns none, so the caller drops this
  // one answer and the run goes on to the next.
  ADD_FAILURE() << what << ": " << read.error().message();
  return std::nullopt;
}

// The bench's reading of one answer: the unit read the bench itself uses for
// the parameter, given exactly the answer's bytes.
using BenchRead =
    std::function<std::optional<Fields>(const rdm::SubDevice&, const rdm::Bytes& request, Unit&)>;

Fields text(const std::string& name, const pid::text::Text& t) {
  // Takes the text as the bench shows it, which is what has to match the string OLA decoded.
  return {{name, t.shown}};
}

BenchRead label(std::uint16_t number, std::string name) {
  return
      [number, name](const rdm::SubDevice& d, const rdm::Bytes&, Unit&) -> std::optional<Fields> {
        // The lambda holds number and name by value, because the reads are kept in a static map
        // and run long after label() has returned.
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
    // Calls whichever SubDevice getter was passed as a member pointer, which lets one helper cover
    // burn_in, lamp_state, pan_invert and the others that take no argument.
    auto v = read_or_fail((d.*read)(), name.c_str());
    if (!v) return std::nullopt;
    // The cast turns a bool into 1 or 0 and a small integer into its number, so one line serves
    // every type that T takes in the table.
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
    // The two parameters have the same four fields and differ, in OLA's naming, just in the delay:
    // "loss_of_signal_delay" for one, "startup_delay" for the other. That name also labels a
    // failed read.
    auto v = read_or_fail(d.no_signal_mode(number), delay.c_str());
    if (!v) return std::nullopt;
    return Fields{{"scene_number", std::to_string(v->scene.value)},
                  {delay, std::to_string(v->delay)},
                  {"hold_time", std::to_string(v->hold)},
                  {"level", std::to_string(v->level)}};
  };
}

// CURVE_DESCRIPTION, OUTPUT_RESPONSE_TIME_DESCRIPTION or
// LOCK_STATE_DESCRIPTION, under OLA's names.
BenchRead setting_description(std::uint16_t number, std::string setting, std::string description) {
  return [=](const rdm::SubDevice& d, const rdm::Bytes& request, Unit&) -> std::optional<Fields> {
    // The bench has to ask for the same setting the answer was given for, so the number comes from
    // the original request. at() throws on an empty request rather than reading past its end.
    auto v = read_or_fail(d.setting_description(number, request.at(0)), description.c_str());
    if (!v) return std::nullopt;
    return Fields{{setting, std::to_string(v->setting)}, {description, v->description.shown}};
  };
}

// The answer through one of the bench's own decoders, as its reads use them.
template <class T, class ToFields>
BenchRead decoded(std::uint16_t number, rdm::SubDevice::Decoder<T> decode, ToFields to_fields) {
  return [=](const rdm::SubDevice& d, const rdm::Bytes& request, Unit&) -> std::optional<Fields> {
    // Passes the whole request on and runs the given decoder over the answer. This serves the
    // parameters read here through a decoder instead of a named SubDevice method.
    auto v = read_or_fail(d.get_decoded<T>(number, request, decode), "decoded");
    if (!v) return std::nullopt;
    return to_fields(*v);
  };
}

// The table of reads by parameter number, built at the first call and shared from then on. Each
// entry must list its fields in the order of OLA's message, since the comparison is positional. A
// parameter the units answer needs an entry here or in not_field_by_field(), or the test fails.
const std::map<std::uint16_t, BenchRead>& bench_reads() {
  static const std::map<std::uint16_t, BenchRead> reads = {
      {pid::kDeviceInfo,
       [](const rdm::SubDevice& d, const rdm::Bytes&, Unit&) -> std::optional<Fields> {
         auto i = read_or_fail(d.device_info(), "DEVICE_INFO");
         if (!i) return std::nullopt;
         // The bench keeps the protocol version as one 16-bit number and OLA as two bytes, so it
         // is split: 0x0100 gives major 1 and minor 0.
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
         // One field for each entry, all with the same name, just as Flatten leaves OLA's repeated
         // group. The order of the list is compared too, and an empty list gives no fields on this
         // side.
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
         // Kept for the SENSOR_VALUE reads that follow on the same device. Without this line each
         // of them would fail with "before its definition".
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
         // The loop goes through parameters in number order, so the definition normally comes
         // first. If a unit answers for a sensor whose definition wasn't read, that is reported
         // here instead of comparing an unscaled value.
         if (definition == unit.sensors.end()) {
           ADD_FAILURE() << "SENSOR_VALUE " << int(v->number) << " before its definition";
           return std::nullopt;
         }
         // Joins the definition and the raw value the way the snapshot does. The result holds the
         // scaled value, and leaves lowest, highest or recorded empty where they don't apply.
         const auto r = snapshot::SensorReading::from_parts(definition->second, *v);
         Fields out{{"sensor_number", std::to_string(r.number)}, {"present_value", shown(r.value)}};
         // An empty optional adds no field at all, so the comparison also checks which values are
         // shown: a reading with a range but no recorded value has four fields, one with neither
         // has two.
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
                                   // The personality answer is a current value and a count, the
                                   // same shape as an E1.37-1 setting, so Setting's decoder reads
                                   // it and only the names differ.
                                   return Fields{{"current_personality", std::to_string(v.current)},
                                                 {"personality_count", std::to_string(v.count)}};
                                 })},
      {pid::kDmxBlockAddress,
       [](const rdm::SubDevice& d, const rdm::Bytes&, Unit&) -> std::optional<Fields> {
         auto v = read_or_fail(d.block_address(), "DMX_BLOCK_ADDRESS");
         if (!v) return std::nullopt;
         // The bench holds the base address as an optional, while OLA has a plain number. None is
         // written as 65535 (0xFFFF), so it agrees with OLA only where OLA read that number from
         // the answer.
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
         // The two levels stay numbers; the flag after them is written as "1" or "0" to match what
         // Flatten gives for a bool.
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
             // Three fields for each slot, one slot after another, which is how Flatten leaves
             // OLA's group: two slots give offset, type, label, offset, type, label. Collecting
             // all the offsets first would fail the comparison.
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
             // Two fields for each slot, kept together for the same reason as in the slot info
             // above.
             for (const auto& slot : slots) {
               out.push_back({"slot_offset", std::to_string(slot.slot_offset)});
               out.push_back({"default_slot_value", std::to_string(slot.default_value)});
             }
             return out;
           })},
      {pid::kSlotDescription, decoded<pid::slot::SlotDescription>(
                                  pid::kSlotDescription, &pid::slot::SlotDescription::decode,
                                  [](const pid::slot::SlotDescription& v) {
                                    return Fields{{"slot_number", std::to_string(v.slot_offset)},
                                                  {"name", v.description.shown}};
                                  })},
      {pid::kSelfTestDescription,
       [](const rdm::SubDevice& d, const rdm::Bytes& request, Unit&) -> std::optional<Fields> {
         auto v = read_or_fail(d.self_test_description(request.at(0)), "SELF_TEST_DESCRIPTION");
         if (!v) return std::nullopt;
         return Fields{{"test_number", std::to_string(v->number)},
                       {"description", v->description.shown}};
       }},
      {pid::kStatusIdDescription,
       [](const rdm::SubDevice& d, const rdm::Bytes& request, Unit&) -> std::optional<Fields> {
         // Status numbers take two bytes with the high byte first: a request of 0x80, 0x01 asks
         // for 0x8001, which is 32769. The shift binds tighter than the bitwise or, so no inner
         // parentheses are needed.
         auto t = read_or_fail(d.status_id_description(
                                   static_cast<std::uint16_t>(request.at(0) << 8 | request.at(1))),
                               "STATUS_ID_DESCRIPTION");
         if (!t) return std::nullopt;
         return text("label", *t);
       }},
      {pid::kCurveDescription,
       setting_description(pid::kCurveDescription, "curve_number", "curve_description")},
      {pid::kOutputResponseTimeDescription,
       setting_description(pid::kOutputResponseTimeDescription, "response_time",
                           "response_time_description")},
      {pid::kLockStateDescription,
       setting_description(pid::kLockStateDescription, "lock_state", "lock_state_description")},
      {pid::kPresetStatus, decoded<pid::e1_37_1::PresetStatus>(
                               pid::kPresetStatus, &pid::e1_37_1::PresetStatus::decode,
                               [](const pid::e1_37_1::PresetStatus& v) {
                                 return Fields{
                                     {"scene_number", std::to_string(v.scene)},
                                     {"up_fade_time", std::to_string(v.timing.up_fade)},
                                     {"down_fade_time", std::to_string(v.timing.down_fade)},
                                     {"wait_time", std::to_string(v.timing.wait)},
                                     {"programmed", std::to_string(v.programmed)}};
                               })},
      // As a sub-device's report reads it.
      {pid::kSubDeviceStatusReportThreshold,
       decoded<std::uint8_t>(pid::kSubDeviceStatusReportThreshold, &snapshot::raw::byte,
                             [](std::uint8_t v) {
                               return Fields{{"status_type", std::to_string(v)}};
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
  // Only a sensor's value needs the change; any other reading is passed through untouched.
  if (parameter != pid::kSensorValue) return ola;
  const auto n = static_cast<std::uint8_t>(std::stoi(value_of(ola, "sensor_number")));
  // Two definitions of the same sensor are used below: the bench's for the scale and OLA's for the
  // support byte. If either is missing, the reading goes back as it came, unscaled.
  const auto definition = unit.sensors.find(n);
  const auto ola_definition = unit.ola_sensors.find(n);
  if (definition == unit.sensors.end() || ola_definition == unit.ola_sensors.end()) return ola;
  const auto support =
      static_cast<std::uint8_t>(std::stoi(value_of(ola_definition->second, "supports_recording")));
  const auto scaled = [&](const char* name) {
    // From OLA's text to a number, narrowed to the signed 16 bits a sensor value has, scaled by
    // the definition and written with shown(), so both sides end in the same format. A raw -5
    // keeps its sign on the way.
    return shown(
        definition->second.scale(static_cast<std::int16_t>(std::stoi(value_of(ola, name)))));
  };
  Fields out{{"sensor_number", value_of(ola, "sensor_number")},
             {"present_value", scaled("present_value")}};
  // One bit covers lowest and highest together, and the recorded value has a bit of its own. The
  // fields are added in the order the bench's SENSOR_VALUE read uses, which the comparison depends
  // on.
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
  // The test looks here once a unit has answered and before OLA decodes anything, so these
  // parameters count as answered but not as compared. The text is the reason for a reader; the
  // code uses just the keys.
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

// What a unit gives for one GET: its ACK, or why not.
struct Asked {
  std::optional<rdm::RdmPacket> ack;
  std::optional<rdm::NackReason> nack;  // none with an ACK or no answer
  // False when there is no NACK reason, because an empty optional never equals a value. So an ACK,
  // or no answer at all, isn't taken for a refusal of the format.
  bool format_error() const { return nack == rdm::NackReason(rdm::NackReason::Code::FormatError); }
};

Asked ask(SimDevice& unit, std::uint16_t sub_device, std::uint16_t number, const rdm::Bytes& data) {
  rdm::RdmPacket get{.destination = unit.uid,
                     .source = testing::kFakeController,
                     .transaction_number = 1,
                     .port_id_or_response_type = 1,
                     .sub_device = sub_device,
                     .command_class = rdm::CommandClass::GetCommand,
                     .pid = number,
                     .parameter_data = data};
  auto reply = unit.respond(get);
  // No reply leaves both members empty, which callers treat as not answered.
  if (!reply) return {};
  // Only a plain ACK hands over a packet. A reply of any other type gives its NACK reason instead,
  // so its data never reaches the comparison.
  if (reply->response_type() == rdm::ResponseType::Ack) return {std::move(*reply), std::nullopt};
  return {std::nullopt, reply->nack_reason()};
}

// The parameter data of each GET to ask of a device for `number`: none when
// it takes none; else, by the width its format refusal shows it wants, every
// one-byte value, or every two-byte value to 1023 (enough for every slot,
// scene, status and parameter number the simulated units have), and the
// same from 0x8000, where a manufacturer's status numbers start).
std::vector<rdm::Bytes> requests_for(SimDevice& unit, std::uint16_t sub_device,
                                     std::uint16_t number) {
  // Anything but a format refusal, be it an ACK, another NACK or silence, means that empty data
  // has the right width. The result is then a list of one empty request, not an empty list, so the
  // parameter is still asked once.
  if (!ask(unit, sub_device, number, {}).format_error()) return {{}};
  std::vector<rdm::Bytes> out;
  // The reply to a single zero shows the width, even when zero itself isn't a valid value: a
  // refusal for another reason still means that one byte was expected. All 256 values are then
  // tried. The counter is an int because a uint8 would wrap from 255 to 0 and never end the loop.
  if (!ask(unit, sub_device, number, {0}).format_error()) {
    for (int v = 0; v <= 0xFF; ++v) out.push_back({static_cast<std::uint8_t>(v)});
  } else if (!ask(unit, sub_device, number, {0, 0}).format_error()) {
    // Two ranges of 1024 values, 2048 requests in all, each with the high byte first: 1023 is sent
    // as 0x03, 0xFF and 0x8005 as 0x80, 0x05.
    for (const int from : {0, 0x8000})
      for (int v = from; v < from + 1024; ++v)
        out.push_back({static_cast<std::uint8_t>(v >> 8), static_cast<std::uint8_t>(v)});
  }
  // Empty when neither one nor two bytes were accepted. The parameter is then never asked in the
  // main loop and counts as unanswered, which fails the test if the unit lists it.
  return out;
}

std::string shown_request(const rdm::Bytes& data) {
  // Parameters without request data add nothing to the trace. The others add a space and the bytes
  // read as one number, high byte first, so 0x80, 0x01 after a name shows as " 32769".
  if (data.empty()) return {};
  std::uint32_t v = 0;
  for (const std::uint8_t b : data) v = v << 8 | b;
  return " " + std::to_string(v);
}

// Every GET the simulated units answer of every parameter OLA's store knows,
// on the root device and on every sub-device, read by the bench and by OLA
// alike: the answers listed in SUPPORTED_PARAMETERS and those answered
// without being listed. A parameter answered is read here or named above as
// kept in a form of its own; a listed one is answered.
TEST(OlaReadings, EveryStandardGetAnswerOfTheSimulatedUnitsReadsAsOlaReadsIt) {
  Ola ola;
  // A fatal check: without the store no parameter would be known, and the loops below would
  // compare nothing.
  ASSERT_TRUE(ola.init()) << "OLA's PID store in /usr/share/ola/pids";
  std::vector<std::uint16_t> known;
  // Ascending order matters, because SENSOR_DEFINITION (0x0200) has to come before SENSOR_VALUE
  // (0x0201). The range stops below 0x8000, where manufacturer-specific parameters begin.
  for (std::uint32_t n = 1; n < 0x8000; ++n)
    if (ola.knows(static_cast<std::uint16_t>(n))) known.push_back(static_cast<std::uint16_t>(n));
  struct Kind {
    const char* name;
    SimDevice unit;
  };
  std::vector<Kind> kinds = {{"aura", SimDevice::mac_aura(0x0A1B2C3D)},
                             {"dimmer", SimDevice::sim_dimmer(0x42)},
                             {"rack", SimDevice::sim_rack(0x100)}};
  std::size_t compared = 0;
  std::set<std::string> parameters_compared;
  std::size_t sensors_with_range = 0;
  Fields fan;  // the Aura's head fan, as the bench read it
  // By reference, because RECORD_SENSORS changes the unit's state and the GETs after it have to
  // reach that same unit.
  for (Kind& kind : kinds) {
    // Sub-device 0 is the root device; the unit's own sub-devices follow by number.
    std::vector<std::uint16_t> devices = {0};
    for (const auto& [number, sub] : kind.unit.subdevices) devices.push_back(number);
    for (const std::uint16_t sub_device : devices) {
      SCOPED_TRACE(std::string(kind.name) + " sub-device " + std::to_string(sub_device));
      // RECORD_SENSORS first, so that the recorded values are the unit's own.
      rdm::RdmPacket record{.destination = kind.unit.uid,
                            .source = testing::kFakeController,
                            .transaction_number = 1,
                            .port_id_or_response_type = 1,
                            .sub_device = sub_device,
                            .command_class = rdm::CommandClass::SetCommand,
                            .pid = pid::kRecordSensors,
                            .parameter_data = {0xFF}};
      (void)kind.unit.respond(record);

      std::set<std::uint16_t> listed;
      // Without an ACK the set stays empty, and then no parameter is required to be answered on
      // this device.
      if (auto list = ask(kind.unit, sub_device, pid::kSupportedParameters, {}).ack) {
        // The list is pairs of bytes, high byte first: 0x02, 0x00 is parameter 0x0200. Testing i +
        // 1 against the size skips an odd last byte and copes with an empty list.
        for (std::size_t i = 0; i + 1 < list->parameter_data.size(); i += 2)
          listed.insert(static_cast<std::uint16_t>(list->parameter_data[i] << 8 |
                                                   list->parameter_data[i + 1]));
      }
      // A new one for each device, so that sensor 0 of a sub-device is never scaled by the
      // definition of sensor 0 on another.
      Unit unit;
      // In number order: a sensor's definition is read before its value.
      for (const std::uint16_t number : known) {
        const std::string name =
            pid::name(number) ? std::string(*pid::name(number)) : std::to_string(number);
        bool answered = false;
        for (const rdm::Bytes& data : requests_for(kind.unit, sub_device, number)) {
          const auto answer = ask(kind.unit, sub_device, number, data).ack;
          // Refusals are expected here, because requests_for() sweeps whole ranges and a unit with
          // a few sensors turns down the other sensor numbers.
          if (!answer) continue;
          // Set before the parameters kept in a form of their own are skipped, so that those also
          // satisfy the check on listed parameters below.
          answered = true;
          SCOPED_TRACE(name + shown_request(data));
          if (not_field_by_field().contains(number)) continue;
          const auto olas = ola.read(number, answer->parameter_data);
          // A fatal check, since the reading is dereferenced right after it: an answer OLA can't
          // decode ends the whole test, unlike a disagreement between fields.
          ASSERT_TRUE(olas) << "OLA could not read the answer";
          // Stored before the comparison, so that as_shown() has it by the time this sensor's
          // value comes up.
          if (number == pid::kSensorDefinition) unit.ola_sensors[data.at(0)] = *olas;
          const auto read = bench_reads().find(number);
          if (read == bench_reads().end()) {
            ADD_FAILURE()
                << name
                << " is answered, and neither read here nor named as kept in a form of its own";
            continue;
          }
          // A new line for each answer, with that answer as its one scripted reply. The bench's
          // read gets the very bytes OLA was given and doesn't ask the simulated unit again, whose
          // values could have moved on. The line is declared before the device that uses its
          // controller, so it outlives it.
          testing::FakeLine line;
          line.fake->script(Answer::ack(answer->parameter_data));
          const rdm::SubDevice device(line.controller, kind.unit.uid, sub_device);
          const auto bench = read->second(device, data, unit);
          // The read has already reported its failure, so the answer is just left out of the
          // count.
          if (!bench) continue;
          // A mismatch is not fatal: it is reported with the traces above, which name the unit,
          // the sub-device, the parameter and the request, and the remaining answers are still
          // compared.
          EXPECT_EQ(*bench, as_shown(number, *olas, unit));
          if (number == pid::kSensorValue && !value_of(*bench, "lowest").empty())
            ++sensors_with_range;
          // Picks sensor 3 of the Aura's root device, to be checked against fixed numbers at the
          // end.
          if (number == pid::kSensorValue && std::string(kind.name) == "aura" && sub_device == 0 &&
              data.at(0) == 3)
            fan = *bench;
          ++compared;
          parameters_compared.insert(name);
        }
        // QUEUED_MESSAGE goes to the root device alone, which answers for
        // its sub-devices too (E1.20 10.3.1).
        EXPECT_TRUE(answered || !listed.contains(number) ||
                    (number == pid::kQueuedMessage && sub_device != 0))
            << name << " is listed in SUPPORTED_PARAMETERS, and no GET of it was answered";
      }
    }
  }
  // Every kind answered the parameters above; the sensors' among them, with
  // the lowest and highest the units keep.
  EXPECT_TRUE(parameters_compared.contains("SENSOR_VALUE"));
  EXPECT_TRUE(parameters_compared.contains("DEVICE_INFO"));
  // Guards against a run in which no sensor shows a range, where the comparisons could agree
  // without the lowest and highest fields ever being read.
  EXPECT_GT(sensors_with_range, 0u);
  // Fixed numbers, so this doesn't depend on OLA and the bench agreeing with each other. There is
  // no "recorded" field, so one appearing would fail the check, and so would a fan that was never
  // read, since it would still be empty.
  EXPECT_EQ(fan, (Fields{{"sensor_number", "3"},
                         {"present_value", "2150"},
                         {"lowest", "1400"},
                         {"highest", "2150"}}));
  std::string names;
  // The set keeps each name once and in alphabetical order, however many requests, devices and
  // units answered the parameter.
  for (const auto& n : parameters_compared) names += n + " ";
  // Goes into GoogleTest's XML report, so the extent of the comparison can be seen there as well
  // as in the printed line below.
  RecordProperty("compared", std::to_string(compared) + " answers of " + names);
  std::cout << "compared " << compared << " answers of " << parameters_compared.size()
            << " parameters (" << sensors_with_range
            << " sensor values with their range): " << names << "\n";
}

}  // namespace veltrix::findings::ola_readings_test
