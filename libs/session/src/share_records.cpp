/*
 * Sums up a GDTF Share catalogue and describes that summary, and a search hit, to the JSON layer.
 * The age is measured against a time the caller passes in, so no clock is read here. Both codecs
 * are built on the first call and shared by later ones.
 */
#include "veltrix/session/share_records.hpp"

#include "veltrix/knowledge/share/client.hpp"
#include "veltrix/json/record.hpp"

namespace veltrix::session {

namespace {
constexpr std::uint64_t kDayMs = 86'400'000;
}  // namespace

ShareCatalogueSummary ShareCatalogueSummary::of(const knowledge::share::Catalogue& catalogue,
                                                std::uint64_t now_unix_ms) {
  // A download time ahead of now, as after the clock was set back, counts as age 0; the unsigned
  // subtraction would otherwise wrap to a huge age.
  const std::uint64_t age =
      now_unix_ms > catalogue.fetched_unix_ms ? now_unix_ms - catalogue.fetched_unix_ms : 0;
  // The division drops part days: 90,000,000 ms gives 1 day. Staleness is judged on the
  // milliseconds, not on the rounded days.
  return {.timestamp = catalogue.timestamp,
          .fetched_unix_ms = catalogue.fetched_unix_ms,
          .age_days = age / kDayMs,
          .revisions = catalogue.entries.size(),
          .fixtures = catalogue.fixture_count(),
          .stale = age >= knowledge::share::kCatalogueFresh};
}

// The pointer is never read; its type alone selects this overload.
const ::veltrix::json::Codec& json_codec(const ShareCatalogueSummary*) {
  using T = ShareCatalogueSummary;
  static const auto record =
      ::veltrix::json::Record<T>("CatalogueSummary", "The GDTF Share catalogue the bench keeps.")
          .field("timestamp", &T::timestamp, "The service's own time stamp of the list, verbatim.")
          .field("fetched_unix_ms", &T::fetched_unix_ms, "When the bench downloaded the list, Unix milliseconds.")
          .field("age_days", &T::age_days, "Whole days since the download.")
          .field("revisions", &T::revisions, "How many revisions the catalogue lists.")
          .field("fixtures", &T::fixtures, "How many fixtures (maker and fixture name) it lists.")
          .field("stale", &T::stale, "Seven days old or more.");
  return record;
}

const ::veltrix::json::Codec& json_codec(const ShareSearchHit*) {
  using T = ShareSearchHit;
  static const auto record =
      ::veltrix::json::Record<T>("SearchHit", "One catalogue entry a search found.")
          .field("entry", &T::entry, "The catalogue entry.")
          .field("held", &T::held, "What the GDTF folder already holds of it.");
  return record;
}

}  // namespace veltrix::session
