#pragma once
// What a model is known to get wrong: `Quirk` and its open enumeration
// `QuirkKind`. A quirk annotates what the bench says about a reading; it
// never changes a stored reading.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "veltrix/json/codec.hpp"
#include "veltrix/json/open_enumeration.hpp"

namespace veltrix::knowledge::profile {

// The quirks this build knows how to act on.
enum class KnownQuirkKind : std::uint8_t {
  IdentifyInverted,  // "identify-inverted"
  FailsCheck,        // "fails-check": the behaviour-check rule named by `check`
  FootprintStuck,    // "footprint-stuck"
  LabelIgnored,      // "label-ignored"
};
// A known kind, or the text of one a newer build wrote: held byte for byte,
// written back unchanged, matching no known kind and acted on by nothing.
using QuirkKind = json::Open<KnownQuirkKind>;

struct Quirk {
  QuirkKind kind{};
  std::optional<std::string> check{};  // for fails-check: the rule id
  std::string source{};                // the bench, the method, the date

  // The kind's text, then a space and the check when there is one
  // ("fails-check format-error-on-bad-pdl"): the quirk's identity in a file.
  std::string label() const;

  friend bool operator==(const Quirk&, const Quirk&) = default;
};

// Whether any quirk of the list is of the known kind (unknown kinds match none).
bool has_kind(const std::vector<Quirk>& quirks, KnownQuirkKind kind);

const json::Codec& json_codec(const QuirkKind*);
const json::Codec& json_codec(const Quirk*);

}  // namespace veltrix::knowledge::profile
