/*
 * Reduces an ICU time zone to the UTC offset in force eight days before a given moment and the
 * offset changes up to eight days after it. Both entry points find a zone, by id or from the
 * system default, and pass it to build().
 */
#include "veltrix/stores/backup/zone_builder.hpp"

#include <unicode/basictz.h>
#include <unicode/tztrans.h>
#include <unicode/unistr.h>

#include <memory>

namespace veltrix::stores::backup {
namespace {

constexpr std::int64_t kWindowMs = 8 * 86'400'000LL;

// ICU gives the standard offset and the daylight saving in milliseconds; their sum is returned in
// seconds. A failed lookup gives 0, the same as UTC.
std::int32_t offset_s(const icu::TimeZone& tz, std::int64_t at_ms) {
  std::int32_t raw = 0;
  std::int32_t dst = 0;
  UErrorCode status = U_ZERO_ERROR;
  tz.getOffset(static_cast<UDate>(at_ms), false, raw, dst, status);
  return U_SUCCESS(status) ? (raw + dst) / 1000 : 0;
}

Zone build(const icu::TimeZone& tz, std::int64_t now) {
  Zone zone;
  const std::int64_t from = now - kWindowMs;
  zone.utc_offset_s = offset_s(tz, from);
  const auto* basic = dynamic_cast<const icu::BasicTimeZone*>(&tz);
  // Without the transition interface the zone is reported with its starting offset and no changes.
  if (!basic) return zone;
  icu::TimeZoneTransition transition;
  UDate at = static_cast<UDate>(from);
  std::int32_t previous = zone.utc_offset_s;
  while (basic->getNextTransition(at, false, transition)) {
    at = transition.getTime();
    if (at > static_cast<UDate>(now + kWindowMs)) break;
    const std::int32_t offset = offset_s(tz, static_cast<std::int64_t>(at));
    // A transition can change the rule or name and keep the total offset, so only real changes are
    // stored: 3600 to 7200 is kept, 3600 to 3600 is not.
    if (offset != previous) zone.changes.push_back(OffsetChange{static_cast<std::int64_t>(at), offset});
    previous = offset;
  }
  return zone;
}

}  // namespace

std::optional<Zone> zone_around(std::string_view zone_id, std::int64_t now) {
  const icu::UnicodeString id =
      icu::UnicodeString::fromUTF8(icu::StringPiece(zone_id.data(), static_cast<std::int32_t>(zone_id.size())));
  std::unique_ptr<icu::TimeZone> tz(icu::TimeZone::createTimeZone(id));
  // For an id it does not know, ICU returns its unknown zone rather than null, so both are
  // checked.
  if (!tz || *tz == icu::TimeZone::getUnknown()) return std::nullopt;
  return build(*tz, now);
}

Zone local_zone_around(std::int64_t now) {
  std::unique_ptr<icu::TimeZone> tz(icu::TimeZone::createDefault());
  return build(*tz, now);
}

}  // namespace veltrix::stores::backup
