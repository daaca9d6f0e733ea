/*
 * Supplies what a wire-log page needs for display: whether there are pages on either side, row
 * ids, parameter labels and hex text split into bytes.
 */
#include "veltrix/client/tasks/wire_view.hpp"

#include "veltrix/core/utf8.hpp"
#include "veltrix/findings/snapshot/values.hpp"
#include "veltrix/rdm/wire/exchange.hpp"

namespace veltrix::client {

bool has_older(const state::wire::WireView& page) { return page.offset > 0; }

// With offset 100 and 50 rows, 150 matches mean this page is the last, and 151 mean one more row
// follows.
bool has_newer(const state::wire::WireView& page) { return page.offset + page.rows.size() < page.matched; }

UnixMoment started_at(const state::wire::WireHeader& header) {
  return unix_moment(header.started_at_unix_ms);
}

std::uint64_t id(const state::wire::WireRow& row) { return row.number; }

std::string pid_label(const state::wire::WireRequest& request) {
  // A parameter without a name is shown by its number in hex.
  if (request.pid_name) return *request.pid_name;
  return findings::snapshot::hex4(request.pid);
}

std::string spaced_hex(std::string_view text) {
  std::string out;
  std::size_t copied = 0;
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t size = core::utf8::decode(text, at).size;
    // Counts whole characters rather than bytes, so a multi-byte character is never split: "7ff1a"
    // becomes "7f f1 a". The space goes in before a pair, so none trails.
    if (copied > 0 && copied % 2 == 0) out += ' ';
    out.append(text.substr(at, size));
    at += size;
    ++copied;
  }
  return out;
}

std::string spaced_hex(std::span<const std::uint8_t> bytes) { return spaced_hex(rdm::wire::to_hex(bytes)); }

}  // namespace veltrix::client
