#pragma once
// Shared description texts for the metadata tests.

#include <string>
#include <string_view>

namespace veltrix::rdm::pid::metadata::testing {

// The simulated dimmer's "load_type" (manufacturer 0x7FF1, PID 0x8F03).
inline constexpr std::string_view kDimmer = R"({
  "manufacturer_id": 32753, "pid": 36611, "version": 1,
  "name": "load_type", "displayName": "Load Type",
  "notes": "Output stage tuning per channel load. Cannot be changed while burn-in is running.",
  "get_request_subdevice_range": ["root"],
  "get_request": [],
  "get_response_subdevice_range": ["match"],
  "get_response": [
    {"name": "load_type", "displayName": "Load Type", "type": "uint8", "restrictToLabeled": true,
     "labels": [
       {"name": "incandescent", "displayName": "Incandescent", "value": 0},
       {"name": "led_driver", "displayName": "LED driver", "value": 1},
       {"name": "fluorescent", "displayName": "Fluorescent", "value": 2},
       {"name": "non_dim", "displayName": "Non-dim", "value": 3}]}
  ],
  "set_request_subdevice_range": ["root"],
  "set_request": [
    {"name": "load_type", "displayName": "Load Type", "type": "uint8", "restrictToLabeled": true,
     "labels": [
       {"name": "incandescent", "displayName": "Incandescent", "value": 0},
       {"name": "led_driver", "displayName": "LED driver", "value": 1},
       {"name": "fluorescent", "displayName": "Fluorescent", "value": 2},
       {"name": "non_dim", "displayName": "Non-dim", "value": 3}]}
  ],
  "set_response_subdevice_range": ["match"],
  "set_response": []
})";

// A description whose "get_response" holds `response` (a JSON value) and
// whose other keys are `extra` (JSON members with a trailing comma, or empty).
inline std::string with_response(std::string_view response, std::string_view extra = "") {
  return std::string(R"({"manufacturer_id": 1, "pid": 32768, "version": 1, )") +
         std::string(extra) + R"("get_request": [], "get_response": )" + std::string(response) +
         "}";
}

// A description with one get_response field, given as a JSON object.
inline std::string with_field(std::string_view field) {
  return with_response("[" + std::string(field) + "]");
}

}  // namespace veltrix::rdm::pid::metadata::testing
