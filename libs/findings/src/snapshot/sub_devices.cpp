/*
 * Scans sub-device numbers upward from 1 and builds a report for each one that answers
 * DEVICE_INFO. The scan goes past the stated count when numbers are missing, and stops once enough
 * modules have answered, the limit is reached or time runs out. OneRead does the work for one
 * module, and the supported list it reads is handed on to the next module unless the modules are
 * known to differ. Problems of a module are collected apart and then folded into the main list
 * under its number.
 */
#include "veltrix/findings/snapshot/sub_devices.hpp"

#include <algorithm>

#include "raw_decoders.hpp"
#include "veltrix/findings/assess/unit_findings.hpp"
#include "veltrix/findings/snapshot/dmx_config.hpp"
#include "veltrix/findings/snapshot/optional.hpp"
#include "veltrix/findings/snapshot/sensor_reading.hpp"
#include "veltrix/rdm/pid/ids.hpp"
#include "veltrix/rdm/pid/product/product_category.hpp"
#include "veltrix/rdm/sub_device.hpp"

namespace veltrix::findings::snapshot {
namespace {

using text::Message;
using Kind = rdm::RdmError::Kind;
using Gap = std::optional<std::pair<std::uint16_t, std::uint16_t>>;

// The reason is optional on the error, so it is tested before it is used.
bool is_nack(const rdm::RdmError& e, rdm::NackReason::Code code) {
  return e.kind() == Kind::Nack && e.nack_reason() && e.nack_reason()->code() == code;
}

// A device text, none when its display string is empty.
Result<std::optional<rdm::pid::text::Text>, rdm::RdmError> label(const rdm::SubDevice& device,
                                                                 std::uint16_t pid,
                                                                 std::string_view what,
                                                                 Problems& problems) {
  // An empty label is treated as no label, so the report leaves it out rather than showing a
  // blank.
  auto read = optional(device.label(pid), what, problems);
  if (read && *read && (*read)->shown.empty()) read->reset();
  return read;
}

// Everything about one sub-device that answered DEVICE_INFO; its problems
// go to `own`.
struct OneRead {
  const rdm::SubDevice& device;
  const rdm::pid::DeviceInfo& info;
  // This refers to the list in SubDevices, so what one module stores here is seen by the next.
  std::optional<Supported>& held;
  bool needs_own_list;
  const std::vector<StatusEntry>& status;
  const FootprintQuirks& library;
  const text::Locale& locale;
  Problems& own;

  // With no list in hand the answer is yes, and the parameter is asked for. A missing list must
  // not hide what a module can do.
  bool listed(std::uint16_t pid) const { return !held || held->has(pid); }

  Result<SubDeviceReport, rdm::RdmError> read(std::vector<SensorSource>& sources) {
    const std::uint16_t n = device.sub_device();
    // The first module fills the shared list and later ones reuse it. If a module gives no list,
    // the field stays empty and the next module is asked for its own.
    if (!held || needs_own_list) {
      auto list = read_supported(device, own);
      if (!list) return std::move(list).error();
      held = std::move(*list);
    }
    std::optional<rdm::pid::text::Text> model, device_label;
    if (listed(rdm::pid::kDeviceModelDescription)) {
      auto r = label(device, rdm::pid::kDeviceModelDescription, "DEVICE_MODEL_DESCRIPTION", own);
      if (!r) return std::move(r).error();
      model = std::move(*r);
    }
    if (listed(rdm::pid::kDeviceLabel)) {
      auto r = label(device, rdm::pid::kDeviceLabel, "DEVICE_LABEL", own);
      if (!r) return std::move(r).error();
      device_label = std::move(*r);
    }
    auto sensors = read_sensors(device, info.sensor_count, held, locale, own);
    if (!sensors) return std::move(sensors).error();
    // Definitions are tagged with the module number, because the sensor numbers start again from 0
    // in every module.
    for (auto& d : sensors->definitions) sources.push_back({std::move(d), n});

    // The lookup uses this module's model id, which may differ from the root's.
    const bool stuck = library.footprint_stuck(device.uid().manufacturer_id, info.model_id);
    auto config = read_config(device, info, held, stuck, locale, own);
    if (!config) return std::move(config).error();

    SubDeviceReport report;
    if (listed(rdm::pid::kSubDeviceStatusReportThreshold)) {
      auto t = optional(device.get_decoded<std::uint8_t>(rdm::pid::kSubDeviceStatusReportThreshold,
                                                         {}, &raw::byte),
                        "SUB_DEVICE_STATUS_REPORT_THRESHOLD", own);
      if (!t) return std::move(t).error();
      if (*t) {
        report.status_threshold = std::string(status_type_word(**t));
        if (auto f = assess::sub_device_threshold_finding(n, **t, locale))
          report.findings.push_back(std::move(*f));
      }
    }

    // The severities are gathered before the readings and config are moved into the report; after
    // the moves these loops would find nothing. Status entries come from the unit's shared list,
    // and those naming another module are passed over.
    std::vector<assess::Severity> severities;
    for (const auto& s : sensors->readings) severities.push_back(s.severity);
    for (const auto& f : config->findings) severities.push_back(f.severity);
    for (const auto& f : report.findings) severities.push_back(f.severity);
    for (const auto& e : status)
      if (e.sub_device == n) severities.push_back(e.severity);

    report.number = n;
    // The texts pass through `own` here, so this must happen before the caller absorbs those
    // problems.
    report.model_description = own.shown_opt(rdm::pid::kDeviceModelDescription, model);
    report.device_label = own.shown_opt(rdm::pid::kDeviceLabel, device_label);
    report.model_id = info.model_id;
    report.product_category = std::string(info.product_category.name());
    report.rollup = assess::worst(severities);
    report.sensors = std::move(sensors->readings);
    report.config = std::move(*config);
    return report;
  }
};

}  // namespace

Result<SubDevices, rdm::RdmError> read_sub_devices(rdm::Controller& controller, const rdm::Uid& uid,
                                                   std::uint16_t count,
                                                   const std::optional<Supported>& root_supported,
                                                   const std::vector<StatusEntry>& status,
                                                   const FootprintQuirks& library,
                                                   const text::Locale& locale, Problems& problems) {
  SubDevices out;
  if (count == 0) return out;
  // This check and the next are independent, so a very large count can give both notes.
  if (count > kMaxSubDeviceCount)
    problems.push(Message("problem-sub-device-count-out-of-range")
                      .arg("count", count)
                      .arg("max", kMaxSubDeviceCount));
  if (count > kSubDevicesRead)
    problems.push(
        Message("problem-sub-devices-capped").arg("count", count).arg("read", kSubDevicesRead));
  // The number of reports wanted, not the highest number to ask for. With modules at 2, 5 and 9
  // and a count of 3, the scan runs on to 9 if the limit allows, and then stops.
  const std::size_t target = std::min(count, kSubDevicesRead);
  const bool differ = root_supported && root_supported->sub_devices_differ();

  Gap gap;
  bool out_of_time = false;
  for (std::uint16_t n = 1; n <= kSubDevicesRead; ++n) {
    const rdm::SubDevice device(controller, uid, n);
    auto info = device.device_info();
    // Within the count, an out-of-range NACK marks a hole in the numbering. Beyond the count the
    // same answer just means that no module is there, and it is passed over below without a note.
    if (!info && n <= count && is_nack(info.error(), rdm::NackReason::Code::SubDeviceOutOfRange)) {
      // Neighbouring holes are joined: 3, 4 and 5 become one gap from 3 to 5, reported once.
      if (gap && gap->second + 1 == n)
        gap->second = n;
      else
        gap.emplace(n, n);
    } else {
      // The open gap is written before this module's own problems, which keeps the notes in number
      // order.
      problems.push_gap(gap, count);
      gap.reset();
      if (info) {
        Problems own;
        OneRead one{device, *info, out.supported, differ, status, library, locale, own};
        auto report = one.read(out.sensor_sources);
        // An error here ends the whole scan, and the reports gathered so far are not returned.
        if (!report) return std::move(report).error();
        out.reports.push_back(std::move(*report));
        problems.absorb(n, std::move(own));
      } else {
        const auto& e = info.error();
        if (e.kind() == Kind::Transport || e.kind() == Kind::Cancelled) return e;
        // Running out of time keeps the reports already made. The flag also holds back the
        // missing-modules note, since the rest were never asked.
        if (e.kind() == Kind::OutOfTime) {
          out_of_time = true;
          break;
        }
        if (e.kind() == Kind::Nack) {
          if (!is_nack(e, rdm::NackReason::Code::SubDeviceOutOfRange)) {
            Problems own;
            own.push_nack("DEVICE_INFO", *e.nack_reason());
            problems.absorb(n, std::move(own));
          }
        } else {
          problems.push(
              Message("problem-sub-device-info").arg("number", n).arg("error", e.message()));
        }
      }
    }
    if (out.reports.size() >= target) break;
  }
  // A gap still open when the loop ends has not been written yet.
  problems.push_gap(gap, count);
  if (!out_of_time && out.reports.size() < target)
    problems.push(Message("problem-sub-devices-missing")
                      .arg("count", count)
                      .arg("answered", out.reports.size())
                      .arg("scan_to", kSubDevicesRead));
  return out;
}

}  // namespace veltrix::findings::snapshot
