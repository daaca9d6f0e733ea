/*
 * Builds the record of one line discovery and describes its JSON form, which json::write_pretty
 * can then use to save it.
 */
#include "veltrix/stores/captures/line_record.hpp"

#include "veltrix/rdm/wire/exchange.hpp"
#include "veltrix/json/record.hpp"

namespace veltrix::stores::captures {

// The time is read inside this call, so it has to follow the discovery directly for the stamp to
// match.
LineRecord LineRecord::now(std::optional<rdm::PortAddress> universe, std::vector<rdm::Uid> uids,
                           std::vector<rdm::Uid> unresolved) {
  return LineRecord{rdm::wire::unix_ms(), universe, std::move(uids), std::move(unresolved)};
}

// The pointer only selects this overload and is never read. The codec is built once, on first use,
// and being static it outlives the returned reference.
const json::Codec& json_codec(const LineRecord*) {
  static const auto record =
      json::Record<LineRecord>("LineRecord", "Who answered one discovery of a line.")
          .field("at_unix_ms", &LineRecord::at_unix_ms,
                 "When the record was made, just after the discovery ended (Unix ms).")
          .field("universe", &LineRecord::universe,
                 "The line's Art-Net Port-Address on a rig; absent for a widget's one line.")
          .omit_when_none()
          .field("uids", &LineRecord::uids, "The units discovery found, in the order it listed them.")
          .field("unresolved", &LineRecord::unresolved,
                 "The units discovery heard but did not settle, in the order it reported them.")
          .defaulted();
  return record;
}

}  // namespace veltrix::stores::captures
