#pragma once
// DiagnosticSnapshot: everything one reading of one responder holds: when it
// was taken, the unit's UID, identity and resolved brand, the universe it was
// read on, the worst severity, and every part record the reading produced,
// with the problems met on the way. Built whole once, then only copied,
// written and read; it owns all of its parts.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "veltrix/findings/assess/severity.hpp"
#include "veltrix/findings/snapshot/counters.hpp"
#include "veltrix/findings/snapshot/device_extras.hpp"
#include "veltrix/findings/snapshot/dmx_config.hpp"
#include "veltrix/findings/snapshot/manufacturer_source.hpp"
#include "veltrix/findings/snapshot/non_printable_text.hpp"
#include "veltrix/findings/snapshot/param_info.hpp"
#include "veltrix/findings/snapshot/parameter_list.hpp"
#include "veltrix/findings/snapshot/queued.hpp"
#include "veltrix/findings/snapshot/self_test_info.hpp"
#include "veltrix/findings/snapshot/sensor_reading.hpp"
#include "veltrix/findings/snapshot/status_entry.hpp"
#include "veltrix/findings/snapshot/sub_device_report.hpp"
#include "veltrix/text/locale.hpp"
#include "veltrix/text/sentence.hpp"
#include "veltrix/rdm/device_identity.hpp"
#include "veltrix/rdm/uid.hpp"
#include "veltrix/rdm/universe.hpp"

namespace veltrix::json {
class Codec;
}  // namespace veltrix::json

namespace veltrix::findings::snapshot {

struct DiagnosticSnapshot {
  std::uint64_t taken_at_unix_ms = 0;
  rdm::Uid uid;
  std::optional<rdm::PortAddress> universe;  // absent on a widget's one line
  rdm::DeviceIdentity identity;
  std::optional<std::string> manufacturer;
  ManufacturerSource manufacturer_source = ManufacturerSource::Unknown;
  assess::Severity rollup = assess::Severity::Ok;
  std::vector<SensorReading> sensors;
  DmxConfig config;
  std::vector<StatusEntry> status;
  std::optional<StatusUnread> status_unread;  // STATUS_MESSAGES went unanswered
  std::vector<QueuedEntry> queued;
  Counters counters;
  DeviceExtras extras;
  SelfTestInfo self_test;
  std::vector<ParamInfo> parameters;
  std::optional<ParameterList> parameter_list;
  std::vector<SubDeviceReport> sub_devices;  // in number order
  std::vector<NonPrintableText> non_printable_text;
  std::vector<text::Sentence> problems;

  // The line of the most severe finding (configuration, extras, self-tests),
  // uncleared status entry or sensor reading ("Temp 81.5 °C" for a
  // reading), a later one winning a tie; none when all of them are ok.
  std::optional<std::string> worst_line() const;
  // A copy with every URL text (the extras' four, the URL parameters' hex and
  // unprintable texts) cut to `limit` bytes at a character start, each cut of
  // an extras URL told in the copy's problems ("problem-url-cut").
  DiagnosticSnapshot with_urls_capped(std::size_t limit, const text::Locale& locale) const;

  friend bool operator==(const DiagnosticSnapshot&, const DiagnosticSnapshot&) = default;
};

// JSON form: the twenty keys in declaration order; `universe`,
// `manufacturer` and `status_unread` left out when absent, `parameter_list`
// null when absent, every list always written. A reader takes a missing
// `manufacturer_source` as "unknown" and missing `sub_devices` and
// `non_printable_text` as empty.
const json::Codec& json_codec(const DiagnosticSnapshot*);

}  // namespace veltrix::findings::snapshot
