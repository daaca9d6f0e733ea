/*
 * Writes the result of a scheduled backup as JSON for the settings and reads it back. The stored
 * form holds a time, in seconds since 2001, and an outcome object whose one key names the case and
 * whose value is that case's body, converted by the codecs here. Reading checks this shape step by
 * step and answers with a text for the first thing that is wrong.
 */
#include "veltrix/appmodel/states/scheduled_backup_result.hpp"

#include <array>
#include <cmath>

#include "veltrix/appmodel/stored_time.hpp"
#include "veltrix/json/json.hpp"
#include "veltrix/json/record.hpp"

namespace veltrix::appmodel {

namespace {

using Recorded = ScheduledBackupResult;

// 2001-01-01 00:00:00 UTC in seconds since 1970.
constexpr double kReferenceEpoch = 978307200.0;

// The order must match the alternatives of Outcome: stored() picks the name by the variant's
// index, and the switch in from_stored relies on the same positions. Changing a name makes results
// already stored under it unreadable.
constexpr std::array<const char*, 4> kCases = {"written", "unreachable", "noFolder", "failed"};

// Wraps the case in the variant and reduces a read error to its message, so all four cases give
// the same type.
template <class Case>
Result<Recorded::Outcome, std::string> case_from(const nlohmann::json& body) {
  auto read = json::from_value<Case>(body);
  if (!read) return read.error().message();
  return Recorded::Outcome(std::move(*read));
}

}  // namespace

const json::Codec& json_codec(const Recorded::Written*) {
  static const auto record =
      json::Record<Recorded::Written>("Written", "A scheduled backup written.")
          .field("path", &Recorded::Written::path, "The archive.")
          .field("pruned", &Recorded::Written::pruned, "Older backups deleted.")
          .field("pruneFailed", &Recorded::Written::prune_failed, "Why deleting them failed.")
          .omit_when_none();
  return record;
}

const json::Codec& json_codec(const Recorded::Unreachable*) {
  static const auto record =
      json::Record<Recorded::Unreachable>("Unreachable", "The backup folder was not there.")
          .field("folder", &Recorded::Unreachable::folder, "The folder as set.");
  return record;
}

const json::Codec& json_codec(const Recorded::NoFolder*) {
  static const auto record = json::Record<Recorded::NoFolder>("NoFolder", "No folder is set.");
  return record;
}

// The key "_0" is part of the stored form, so results already saved depend on it.
const json::Codec& json_codec(const Recorded::Failed*) {
  static const auto record = json::Record<Recorded::Failed>("Failed", "Writing failed.")
                                 .field("_0", &Recorded::Failed::text, "The error text.");
  return record;
}

// A result at 978307300 seconds since 1970 is stored with "at" 100; a time before 2001 comes out
// negative. A missing folder gives an outcome whose only key is "noFolder".
nlohmann::json ScheduledBackupResult::stored() const {
  const double seconds = std::chrono::duration<double>(at.time_since_epoch()).count();
  nlohmann::json body = std::visit([](const auto& c) { return json::to_value(c); }, outcome);
  return {{"at", seconds - kReferenceEpoch},
          {"outcome", {{kCases[outcome.index()], std::move(body)}}}};
}

Result<ScheduledBackupResult, std::string> ScheduledBackupResult::from_stored(
    const nlohmann::json& value) {
  if (!value.is_object()) return std::string("the stored result is not an object");
  auto at = value.find("at");
  if (at == value.end()) return std::string("missing field `at`");
  // The type is tested first, because get<double> throws on a value that is not a number.
  if (!at->is_number() || !std::isfinite(at->get<double>()))
    return std::string("`at` is not a number of seconds");
  auto outcome = value.find("outcome");
  if (outcome == value.end()) return std::string("missing field `outcome`");
  if (!outcome->is_object()) return std::string("`outcome` is not an object");

  // Counts the known names only: an empty outcome gives 0 and one with both "written" and "failed"
  // gives 2, and both are refused. A key not in kCases is ignored.
  std::size_t named = 0;
  std::size_t which = 0;
  for (std::size_t i = 0; i < kCases.size(); ++i) {
    if (outcome->contains(kCases[i])) {
      ++named;
      which = i;
    }
  }
  if (named != 1) return std::string("Invalid number of keys found, expected one.");
  const nlohmann::json& body = (*outcome)[kCases[which]];
  // Starts as an error only because it needs some value; each branch of the switch replaces it.
  Result<Outcome, std::string> read = std::string();
  switch (which) {
    case 0:
      read = case_from<Written>(body);
      break;
    case 1:
      read = case_from<Unreachable>(body);
      break;
    case 2:
      read = case_from<NoFolder>(body);
      break;
    default:
      read = case_from<Failed>(body);
      break;
  }
  if (!read) return std::move(read).error();

  // Checked before the conversion below, where a time beyond the clock's range would overflow.
  if (!time_in_range(at->get<double>() + kReferenceEpoch)) return std::string("`at` is outside the clock's range");
  ScheduledBackupResult out;
  const std::chrono::duration<double> since(at->get<double>() + kReferenceEpoch);
  // Near today's dates a double of seconds is exact to about a quarter of a microsecond. Rounding
  // to whole microseconds removes that error, where cutting off could land one too low.
  out.at =
      std::chrono::system_clock::time_point(std::chrono::round<std::chrono::microseconds>(since));
  out.outcome = std::move(*read);
  return out;
}

}  // namespace veltrix::appmodel
