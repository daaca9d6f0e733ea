#include "veltrix/findings/snapshot/problems.hpp"

#include <cstdio>
#include <set>

#include "veltrix/findings/snapshot/optional.hpp"
#include "veltrix/findings/snapshot/values.hpp"
#include "veltrix/rdm/pid/catalogue.hpp"
#include "veltrix/rdm/pid/config/descriptions.hpp"
#include "veltrix/rdm/pid/ids.hpp"
#include "veltrix/rdm/sub_device.hpp"

namespace veltrix::findings::snapshot {
namespace {

using text::Message;

// "NR_WRITE_PROTECT" -> "write_protect".
std::string reason_key(std::string_view name) {
  std::string key(name.substr(3));
  for (char& c : key)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return key;
}

bool lacks_parameter(rdm::NackReason reason) {
  using C = rdm::NackReason::Code;
  const auto code = reason.code();
  return code == C::UnknownPid || code == C::UnsupportedCommandClass || code == C::DataOutOfRange;
}

}  // namespace

void Problems::push(Message message) {
  entries_.push_back({std::move(message).arg("sub_device", 0), std::nullopt});
}

void Problems::push_nack(std::string_view what, rdm::NackReason reason) {
  const auto name = reason.name();
  Message m = Message("problem-refused")
                  .arg("what", what)
                  .arg("reason", name ? reason_key(*name) : std::string("other"))
                  .arg("name", name.value_or(std::string_view{}))
                  .arg("code", reason.value())
                  .arg("hex", hex4(reason.value()))
                  .arg("explained", false)
                  .arg("sub_device", 0);
  std::optional<std::uint16_t> code;
  if (reason.is_manufacturer_specific()) code = reason.value();
  entries_.push_back({std::move(m), code});
}

void Problems::absorb(std::uint16_t sub_device, Problems other) {
  for (auto& e : other.entries_)
    entries_.push_back({std::move(e.message).arg("sub_device", sub_device), e.code});
  for (auto& t : other.non_printable_) non_printable_.push_back(std::move(t));
}

std::string Problems::shown(std::uint16_t pid, const rdm::pid::text::Text& text) {
  if (auto raw = text.raw_hex()) {
    std::optional<std::string> name;
    if (auto n = rdm::pid::name(pid)) name = std::string(*n);
    non_printable_.push_back({pid, std::move(name), text.shown, std::move(*raw)});
  }
  return text.shown;
}

std::optional<std::string> Problems::shown_opt(std::uint16_t pid,
                                               const std::optional<rdm::pid::text::Text>& text) {
  if (!text) return std::nullopt;
  return shown(pid, *text);
}

void Problems::push_gap(std::optional<std::pair<std::uint16_t, std::uint16_t>> gap,
                        std::uint16_t count) {
  if (!gap) return;
  const auto [first, last] = *gap;
  if (first == last)
    push(Message("problem-sub-device-gap").arg("number", first).arg("count", count));
  else
    push(Message("problem-sub-device-gaps")
             .arg("first", first)
             .arg("last", last)
             .arg("count", count));
}

std::vector<std::uint16_t> Problems::nack_codes() const {
  std::set<std::uint16_t> codes;
  for (const auto& e : entries_)
    if (e.code) codes.insert(*e.code);
  return {codes.begin(), codes.end()};
}

std::vector<text::Sentence> Problems::render(const NackDescriptions& descriptions,
                                             const text::Locale& locale) const {
  std::vector<text::Sentence> out;
  out.reserve(entries_.size());
  for (const auto& e : entries_) {
    Message m = e.message;
    if (e.code) {
      const auto it = descriptions.find(*e.code);
      if (it != descriptions.end() && it->second)
        m = std::move(m).arg("explained", true).arg("description", *it->second);
    }
    out.emplace_back(std::move(m), locale);
  }
  return out;
}

std::optional<rdm::RdmError> settle(rdm::RdmError error, std::string_view what,
                                    Problems& problems) {
  using K = rdm::RdmError::Kind;
  switch (error.kind()) {
    case K::Transport:
    case K::Cancelled:
      return error;
    case K::OutOfTime:
      return std::nullopt;
    case K::Nack:
      if (!lacks_parameter(*error.nack_reason())) problems.push_nack(what, *error.nack_reason());
      return std::nullopt;
    default:
      problems.push(Message("problem-failed").arg("what", what).arg("error", error.message()));
      return std::nullopt;
  }
}

Result<Resolved, rdm::RdmError> resolve(NackDescriptions& descriptions, rdm::Controller& controller,
                                        const rdm::Uid& uid, Problems problems,
                                        const text::Locale& locale) {
  const rdm::SubDevice root(controller, uid);
  for (const std::uint16_t code : problems.nack_codes()) {
    if (descriptions.contains(code)) continue;
    const std::uint8_t request[] = {static_cast<std::uint8_t>(code >> 8),
                                    static_cast<std::uint8_t>(code & 0xFF)};
    auto reply = root.get_decoded(rdm::pid::kNackDescription, request,
                                  &rdm::pid::config::NackDescription::decode);
    if (reply && reply->reason_code != code)
      reply = rdm::RdmError::mismatch(uid, rdm::pid::kNackDescription,
                                      "reply describes a different NACK reason than requested");
    auto answer = optional(std::move(reply), "NACK_DESCRIPTION " + hex4(code), problems);
    if (!answer) return std::move(answer).error();
    std::optional<std::string> description;
    if (*answer && !(*answer)->description.shown.empty())
      description = problems.shown_opt(rdm::pid::kNackDescription, (*answer)->description);
    descriptions.emplace(code, std::move(description));
  }
  Resolved out;
  out.problems = problems.render(descriptions, locale);
  out.non_printable = std::move(problems).take_non_printable();
  return out;
}

}  // namespace veltrix::findings::snapshot
