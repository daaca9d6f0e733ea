#pragma once
// Problems: the one list of problem notes of a snapshot read, shared by every
// reader, with the fixture texts that broke the printable-ASCII rule.
// NackDescriptions: what a unit said its private NACK reason codes mean,
// asked once per code and kept beyond the read.
//
//   Problems problems;
//   problems.push_nack("DMX_PERSONALITY", reason);
//   auto [sentences, texts] = *resolve(descriptions, controller, uid, std::move(problems), locale);

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "veltrix/core/result.hpp"
#include "veltrix/findings/snapshot/non_printable_text.hpp"
#include "veltrix/text/message.hpp"
#include "veltrix/text/sentence.hpp"
#include "veltrix/rdm/controller.hpp"
#include "veltrix/rdm/nack_reason.hpp"
#include "veltrix/rdm/pid/text/device_text.hpp"
#include "veltrix/rdm/uid.hpp"

namespace veltrix::findings::snapshot {

// NACK reason code -> the fixture's printable description, or none when it
// was asked and gave nothing usable. A code present is never asked again.
using NackDescriptions = std::map<std::uint16_t, std::optional<std::string>>;

class Problems {
 public:
  struct Entry {
    text::Message message;              // carries "sub_device"
    std::optional<std::uint16_t> code;  // a manufacturer-specific NACK reason
    friend bool operator==(const Entry&, const Entry&) = default;
  };

  // Appends `message` with "sub_device" 0.
  void push(text::Message message);
  // Appends "problem-refused" for a refusal of `what` with `reason`; a
  // manufacturer-specific reason keeps its code for resolve.
  void push_nack(std::string_view what, rdm::NackReason reason);
  // Appends another read's notes (a sub-device's): each entry's "sub_device"
  // becomes `sub_device`; then its non-printable texts.
  void absorb(std::uint16_t sub_device, Problems other);
  // The display string of a fixture text; notes it when not printable ASCII.
  std::string shown(std::uint16_t pid, const rdm::pid::text::Text& text);
  std::optional<std::string> shown_opt(std::uint16_t pid,
                                       const std::optional<rdm::pid::text::Text>& text);
  // A gap (first, last) in the numbers of the `count` sub-devices a unit
  // declared: "problem-sub-device-gap" for one number, "...-gaps" for more.
  void push_gap(std::optional<std::pair<std::uint16_t, std::uint16_t>> gap, std::uint16_t count);

  // The distinct NACK codes of the entries, ascending.
  std::vector<std::uint16_t> nack_codes() const;
  // The entries as sentences, those with a described code explained.
  std::vector<text::Sentence> render(const NackDescriptions& descriptions,
                                     const text::Locale& locale) const;

  const std::vector<Entry>& entries() const { return entries_; }
  const std::vector<NonPrintableText>& non_printable() const { return non_printable_; }
  std::vector<NonPrintableText> take_non_printable() && { return std::move(non_printable_); }

 private:
  std::vector<Entry> entries_;
  std::vector<NonPrintableText> non_printable_;
};

// The problem sentences and the non-printable texts of a read.
struct Resolved {
  std::vector<text::Sentence> problems;
  std::vector<NonPrintableText> non_printable;
};

// Asks the root of `uid` NACK_DESCRIPTION for every code of `problems` not
// yet in `descriptions` (ascending, once each), then renders the problems.
// A transport failure or a cancellation ends it with that error.
Result<Resolved, rdm::RdmError> resolve(NackDescriptions& descriptions, rdm::Controller& controller,
                                        const rdm::Uid& uid, Problems problems,
                                        const text::Locale& locale);

}  // namespace veltrix::findings::snapshot
