#include "veltrix/findings/snapshot/self_test.hpp"

#include <string>
#include <vector>

#include "raw_decoders.hpp"
#include "veltrix/findings/assess/unit_findings.hpp"
#include "veltrix/findings/snapshot/values.hpp"
#include "veltrix/findings/readings/readings.hpp"
#include "veltrix/findings/snapshot/optional.hpp"
#include "veltrix/rdm/pid/config/descriptions.hpp"
#include "veltrix/rdm/pid/config/self_test_enhanced.hpp"
#include "veltrix/rdm/pid/ids.hpp"
#include "veltrix/rdm/sub_device.hpp"

namespace veltrix::findings::snapshot {
namespace {

namespace config = rdm::pid::config;
constexpr std::uint8_t kLastTest = 255;

std::string description_what(std::uint8_t number) {
  return "SELF_TEST_DESCRIPTION " + std::to_string(number);
}

}  // namespace

Result<SelfTestInfo, rdm::RdmError> read_self_test(rdm::Controller& controller, const rdm::Uid& uid,
                                                   const std::optional<Supported>& supported,
                                                   const text::Locale& locale, Problems& problems) {
  const rdm::SubDevice root(controller, uid);
  SelfTestInfo info;
  auto running = optional(root.get_decoded<std::uint8_t>(rdm::pid::kPerformSelftest, {}, &raw::byte),
                          "PERFORM_SELFTEST", problems);
  if (!running) return std::move(running).error();
  if (!*running) return info;
  info.supported = true;
  if (**running != 0) info.running = **running;

  std::optional<config::SelfTestEnhanced> enhanced;
  if (!supported || supported->has(rdm::pid::kSelftestEnhanced)) {
    auto read = optional(root.get_decoded<config::SelfTestEnhanced>(
                             rdm::pid::kSelftestEnhanced, {}, &config::SelfTestEnhanced::decode),
                         "SELFTEST_ENHANCED", problems);
    if (!read) return std::move(read).error();
    enhanced = std::move(*read);
  }

  if (enhanced) {
    info.enhanced = true;
    info.all_supported = enhanced->all().has_value();
    std::vector<assess::SelfTestRead> judged;
    for (const auto& entry : enhanced->entries) {
      if (entry.number == config::SelfTestEntry::kAllTests) continue;
      auto description = optional(root.self_test_description(entry.number),
                                  description_what(entry.number), problems);
      if (!description) return std::move(description).error();
      std::optional<rdm::pid::text::Text> text;
      if (*description && !(*description)->description.shown.empty())
        text = std::move((*description)->description);

      std::optional<rdm::pid::text::Text> label;
      if (entry.result_code != 0 && enhanced->result_label_pid != 0) {
        auto read = optional(controller.enum_label(uid, enhanced->result_label_pid, entry.result_code),
                             "ENUM_LABEL " + hex4(enhanced->result_label_pid) +
                                 "[" + std::to_string(entry.result_code) + "]",
                             problems);
        if (!read) return std::move(read).error();
        if (*read && !(*read)->label.shown.empty()) label = std::move((*read)->label);
      }

      SelfTestEntry out;
      out.number = entry.number;
      out.description = problems.shown_opt(rdm::pid::kSelfTestDescription, text).value_or("");
      out.status = text::Sentence(readings::self_test_status(entry.state), locale);
      out.auto_terminates = entry.ends_by_itself();
      out.restricts_dmx = entry.restricts_dmx();
      if (entry.result_code != 0) out.result_code = entry.result_code;
      out.result_label = problems.shown_opt(rdm::pid::kEnumLabel, label);
      judged.push_back({entry.number, out.description, out.result_label, entry});
      info.available.push_back(std::move(out));
    }
    info.findings = assess::self_test_findings(judged, locale);
    return info;
  }

  for (unsigned n = 1; n <= kLastTest; ++n) {
    const auto number = static_cast<std::uint8_t>(n);
    auto description =
        optional(root.self_test_description(number), description_what(number), problems);
    if (!description) return std::move(description).error();
    if (!*description) break;
    SelfTestEntry out;
    out.number = (*description)->number;
    out.description = problems.shown(rdm::pid::kSelfTestDescription, (*description)->description);
    info.available.push_back(std::move(out));
  }
  return info;
}

}  // namespace veltrix::findings::snapshot
