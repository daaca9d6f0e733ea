#pragma once
// What a unit's model file says the model is known to fail, set beside the
// behaviour page. Read off the model file, never off the wire, and never
// changing an outcome: a failure every unit of the model has is still a
// failure, but not news about this unit, and the page says so.
//
//   auto models = quirks::ProfileLibrary::load(quirks::default_user_dir(), simulated);
//   auto known = quirks::known(page, models, locale);

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "veltrix/findings/behaviour/report.hpp"
#include "veltrix/knowledge/quirks/profile_library.hpp"
#include "veltrix/text/locale.hpp"
#include "veltrix/text/sentence.hpp"

namespace veltrix::json {
class Codec;
}

namespace veltrix::knowledge::quirks {

// How the unit's outcome stands to the file's claim.
enum class Agreement : std::uint8_t {
  Agrees,     // "agrees": the unit does what the file says the model does
  Disagrees,  // "disagrees": the file says it breaks the rule, this unit follows it
  Untested,   // "untested": this unit could not be tested on the rule here
};

// One check of the page that a quirk of the model file concerns.
struct KnownCheck {
  std::string id{};    // the check's rule id
  std::string kind{};  // "fails-check" or "identify-inverted", as the file spells it
  Agreement agreement = Agreement::Untested;
  text::Sentence note{};
  std::string source{};  // the quirk's evidence, verbatim

  friend bool operator==(const KnownCheck&, const KnownCheck&) = default;
};

struct KnownBehaviour {
  std::optional<std::string> model{};  // only when a model file matched
  std::optional<std::string> file{};   // the store entry's file, only when one matched
  std::vector<KnownCheck> checks{};    // page order, then the file's quirk order
  std::optional<text::Sentence> summary{};  // with failures and a model file

  friend bool operator==(const KnownBehaviour&, const KnownBehaviour&) = default;
};

// JSON forms. Agreement as its text; KnownCheck writes every key;
// KnownBehaviour leaves `model`, `file` and `summary` out when absent and
// writes `checks` always (read as empty when left out).
const json::Codec& json_codec(const Agreement*);
const json::Codec& json_codec(const KnownCheck*);
const json::Codec& json_codec(const KnownBehaviour*);

// What the model file of the page's unit, found by the page's manufacturer ID
// and `model_id`, says of the page's checks. Empty without a `model_id` or a
// model file. Never fails.
KnownBehaviour known(const findings::behaviour::BehaviourReport& page, const ProfileLibrary& models,
                     const text::Locale& locale);

}  // namespace veltrix::knowledge::quirks
