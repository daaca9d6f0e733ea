/*
 * Turns a counter's JSON name into a title for display, translated where the name is in a small
 * table.
 */
#include "veltrix/client/tasks/counter_reset.hpp"

#include <utility>

#include "records/translated.hpp"

namespace veltrix::client {

std::string counter_title(std::string_view counter) {
  static constexpr std::pair<std::string_view, std::string_view> kTitles[] = {
      {"lamp_hours", "Lamp hours"},
      {"lamp_strikes", "Lamp strikes"},
      {"device_hours", "Device hours"},
      {"power_cycles", "Power cycles"},
  };
  for (const auto& [name, english] : kTitles)
    if (name == counter) return translated(english);
  // A counter missing from the table is shown under its raw name instead of failing.
  return std::string(counter);
}

std::string title(const findings::finish::CounterReset& reset) {
  return counter_title(rdm::pid::config::json_name(reset.counter));
}

}  // namespace veltrix::client
