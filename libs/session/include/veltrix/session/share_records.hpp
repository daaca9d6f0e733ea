#pragma once
// The records the session answers about the GDTF Share catalogue: its
// summary (how old the kept copy is) and one search hit with what the GDTF
// folder already holds of it.
//
// JSON, keys in field order: ShareCatalogueSummary {"timestamp",
// "fetched_unix_ms", "age_days", "revisions", "fixtures", "stale"};
// ShareSearchHit {"entry", "held"}.

#include <cstdint>
#include <string>

#include "veltrix/knowledge/share/catalogue.hpp"
#include "veltrix/knowledge/share/fetch.hpp"

namespace veltrix::json {
class Codec;
}

namespace veltrix::session {

struct ShareCatalogueSummary {
  std::string timestamp;             // the service's own, verbatim
  std::uint64_t fetched_unix_ms = 0;
  std::uint64_t age_days = 0;        // whole days since the download
  std::uint64_t revisions = 0;
  std::uint64_t fixtures = 0;
  bool stale = false;                // seven days old or more

  // The summary at `now_unix_ms`; a download time in the future counts as age 0.
  static ShareCatalogueSummary of(const knowledge::share::Catalogue& catalogue, std::uint64_t now_unix_ms);
  friend bool operator==(const ShareCatalogueSummary&, const ShareCatalogueSummary&) = default;
};

struct ShareSearchHit {
  knowledge::share::ShareEntry entry;
  knowledge::share::Held held;
  friend bool operator==(const ShareSearchHit&, const ShareSearchHit&) = default;
};

const ::veltrix::json::Codec& json_codec(const ShareCatalogueSummary*);
const ::veltrix::json::Codec& json_codec(const ShareSearchHit*);

}  // namespace veltrix::session
