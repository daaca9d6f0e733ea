#pragma once
// The page of the RDM behaviour check: one BehaviourCheck per rule, with the
// clause, what it requires, the outcome and what the unit did; then the
// counts and a headline. The page is about conformance, not health: it
// stands outside the severity rollup of findings.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "veltrix/text/locale.hpp"
#include "veltrix/text/message.hpp"
#include "veltrix/text/sentence.hpp"
#include "veltrix/rdm/uid.hpp"

namespace veltrix::json {
class Codec;
}

namespace veltrix::findings::behaviour {

// The rule ids, in the order the rules run and stand on the page.
inline constexpr std::array<std::string_view, 9> CHECKS = {
    "checksum-discarded",   "transaction-echoed",   "format-error-on-bad-pdl",
    "all-call-get-refused", "ack-timer-honoured",   "branch-outside-range",
    "mute-mutes",           "text-printable-ascii", "identify-stored",
};

// What a check found. A skipped rule is never a mark against the unit.
enum class Outcome : std::uint8_t { Passed, Failed, Skipped };
const json::Codec& json_codec(const Outcome*);

// One clause tested.
struct BehaviourCheck {
  std::string id;       // one of CHECKS
  std::string section;  // the clause as the standard cites it ("§6.2.11")
  text::Sentence name;  // "behaviour-name-" + id: what the clause requires
  Outcome outcome = Outcome::Skipped;
  text::Sentence detail;  // what the responder did

  friend bool operator==(const BehaviourCheck&, const BehaviourCheck&) = default;
};
const json::Codec& json_codec(const BehaviourCheck*);

// The page.
struct BehaviourReport {
  rdm::Uid uid;
  std::optional<std::string> manufacturer;  // from the manufacturer table; null when unknown
  std::optional<std::uint16_t> model_id;    // from the DEVICE_INFO answer of rule 2
  std::uint64_t taken_at_unix_ms = 0;
  std::vector<BehaviourCheck> checks;  // nine, in the order of CHECKS
  std::size_t passed = 0;
  std::size_t failed = 0;
  std::size_t skipped = 0;
  text::Sentence summary;

  friend bool operator==(const BehaviourReport&, const BehaviourReport&) = default;
};
// JSON form: keys in field order; "manufacturer" null when unknown, "model_id"
// left out when absent.
const json::Codec& json_codec(const BehaviourReport*);

// The check of one rule: its name and detail rendered in `locale`.
BehaviourCheck built(std::string_view id, std::string_view section, Outcome outcome,
                     text::Message detail, const text::Locale& locale);

}  // namespace veltrix::findings::behaviour
