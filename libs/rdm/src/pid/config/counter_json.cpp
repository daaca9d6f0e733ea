#include <nlohmann/json.hpp>

#include "veltrix/json/enumeration.hpp"
#include "veltrix/rdm/pid/config/counter.hpp"

namespace veltrix::rdm::pid::config {
namespace {

constexpr const char* kDescription =
    "The four running counters of §10.8, each a lone `u32` a controller can\n"
    "GET and — on a fixture that allows it — SET \"to a specific starting\n"
    "value\". A new lamp is the ordinary reason to set one: its hours and\n"
    "strikes go back to zero. A replacement control board is the other,\n"
    "where the *device* hours are set to what the old board said, so the\n"
    "unit's life is carried over rather than restarted. The spec lets a\n"
    "device keep DEVICE_HOURS and DEVICE_POWER_CYCLES GET-only\n"
    "(NR_UNSUPPORTED_COMMAND_CLASS on the SET); the lamp pair are written\n"
    "as settable without that caveat.";

// Read and written as any enumeration; described as a string with an "enum"
// of the names rather than one schema per name.
class CounterCodec final : public json::Enumeration<Counter> {
 public:
  using Enumeration::Enumeration;

  nlohmann::json definition_body(json::SchemaBuilder&) const override {
    nlohmann::json names = nlohmann::json::array();
    for (const auto& v : variants()) names.push_back(v.name);
    return {{"type", "string"}, {"enum", names}, {"description", kDescription}};
  }
};

}  // namespace

const json::Codec& json_codec(const Counter*) {
  static const CounterCodec codec("Counter", kDescription,
                                  {
                                      {Counter::DeviceHours, "device_hours"},
                                      {Counter::LampHours, "lamp_hours"},
                                      {Counter::LampStrikes, "lamp_strikes"},
                                      {Counter::PowerCycles, "power_cycles"},
                                  });
  return codec;
}

}  // namespace veltrix::rdm::pid::config
