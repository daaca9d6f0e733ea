/*
 * Reads the unit's text labels and its personality descriptions and fails the check if one of them
 * needed its raw bytes kept. Every read goes through judge, which adds to a shared count of
 * answers and a shared list of failing texts. The rule then picks its outcome from those two:
 * failing texts first, then a pass if something answered, otherwise a skip.
 */
#include "veltrix/findings/behaviour/text_printable_ascii.hpp"

#include "error_group.hpp"
#include "veltrix/rdm/pid/ids.hpp"
#include "veltrix/rdm/sub_device.hpp"

namespace veltrix::findings::behaviour::text_printable_ascii {
namespace {

using rdm::RdmError;
using text::Message;

// The order matters for the report: the first failing text is the one quoted, so earlier rows win
// over later ones.
constexpr std::pair<std::uint16_t, const char*> kLabels[] = {
    {rdm::pid::kDeviceModelDescription, "DEVICE_MODEL_DESCRIPTION"},
    {rdm::pid::kManufacturerLabel, "MANUFACTURER_LABEL"},
    {rdm::pid::kDeviceLabel, "DEVICE_LABEL"},
    {rdm::pid::kSoftwareVersionLabel, "SOFTWARE_VERSION_LABEL"},
};

}  // namespace

std::optional<RdmError> judge(const Result<rdm::pid::text::Text, RdmError>& read,
                              std::string_view field, std::size_t& answered, Failing& failing) {
  if (read) {
    ++answered;
    // A text with raw bytes set is a failing one, yet it has already been counted as answered, so
    // the failing number never exceeds the answered number.
    if (read->raw) failing.emplace_back(std::string(field), *read);
    return std::nullopt;
  }
  // A label the unit does not answer is neither counted nor failed; only a fatal error stops the
  // rule.
  if (group_of(read.error()) == ErrorGroup::Fatal) return read.error();
  return std::nullopt;
}

Result<BehaviourCheck, RdmError> rule(rdm::Controller& controller, const rdm::Uid& unit,
                                      const text::Locale& locale) {
  const rdm::SubDevice root(controller, unit);
  std::size_t answered = 0;
  Failing failing;
  for (const auto& [pid, field] : kLabels)
    if (auto stop = judge(root.label(pid), field, answered, failing)) return std::move(*stop);

  auto info = root.device_info();
  if (!info && group_of(info.error()) == ErrorGroup::Fatal) return std::move(info).error();
  // Without DEVICE_INFO the number of personalities is unknown, so zero skips the loop and the
  // labels alone decide.
  const std::uint8_t count = info ? info->personality_count : 0;
  // Personalities are numbered from 1. The counter is wider than the 8-bit count because a counter
  // of that size would wrap at 255 and never end the loop.
  for (unsigned p = 1; p <= count; ++p) {
    auto description = root.personality_description(static_cast<std::uint8_t>(p));
    Result<rdm::pid::text::Text, RdmError> text =
        description ? Result<rdm::pid::text::Text, RdmError>(std::move(description->description))
                    : Result<rdm::pid::text::Text, RdmError>(std::move(description).error());
    if (auto stop =
            judge(text, "DMX_PERSONALITY_DESCRIPTION " + std::to_string(p), answered, failing))
      return std::move(*stop);
  }

  const char* id = "text-printable-ascii";
  const char* section = "§10.1";
  // Example: four labels and three personalities answer and one text is bad, so the message
  // reports 1 field out of 7 read and quotes that text.
  if (!failing.empty()) {
    const auto& [what, first] = failing.front();
    return built(id, section, Outcome::Failed,
                 Message("behaviour-text-fail")
                     .arg("fields", static_cast<double>(failing.size()))
                     .arg("read", static_cast<double>(answered))
                     .arg("what", what)
                     .arg("shown", first.shown)
                     .arg("raw_hex", first.raw_hex().value_or(std::string())),
                 locale);
  }
  if (answered > 0)
    return built(id, section, Outcome::Passed,
                 Message("behaviour-text-pass").arg("read", static_cast<double>(answered)), locale);
  return built(id, section, Outcome::Skipped, Message("behaviour-text-none"), locale);
}

}  // namespace veltrix::findings::behaviour::text_printable_ascii
