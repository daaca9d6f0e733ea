#pragma once
// Publishing checks of a captured manufacturer parameter table: what keeps
// it out of the library, and whether a fixture's own brand label agrees with
// the name registered for its manufacturer ID.
//
//   auto problems = validate::validate_file(table, "Acme", locale);   // empty: publishable
//   auto warning = validate::brand_check(0x1234, "Stagebright", locale);

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "veltrix/findings/manufacturer_pids/manufacturer_pids.hpp"
#include "veltrix/text/locale.hpp"
#include "veltrix/text/sentence.hpp"

namespace veltrix::knowledge::validate {

// In order: no source, a prototype manufacturer ID, each PID named again,
// each wanted PID that is also named, a table with nothing in it. `file`
// names the table in the sentences.
std::vector<text::Sentence> validate_file(const findings::manufacturer_pids::ManufacturerPidFile& table,
                                          std::string_view file, const text::Locale& locale);

// "validate-brand-mismatch" when the fixture's label and the registered name
// of `manufacturer_id` have no brand word in common; none when either is
// missing or has no such word.
std::optional<text::Sentence> brand_check(std::uint16_t manufacturer_id,
                                          const std::optional<std::string>& label,
                                          const text::Locale& locale);

// The words of a brand name that can tell brands apart: lower-cased, cut at
// everything neither a letter nor a number, company forms and trade words
// ("ltd", "lighting", "the"...) left out.
std::set<std::string> brand_tokens(std::string_view text);

}  // namespace veltrix::knowledge::validate
