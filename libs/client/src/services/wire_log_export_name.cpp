// The file name a wire-log export is offered under (WireLogFile::export_name).

#include <unicode/uchar.h>

#include <cstdio>
#include <string_view>
#include <vector>

#include "veltrix/client/services/wire_log_handles.hpp"
#include "veltrix/core/utf8.hpp"

namespace veltrix::client {

namespace {

// "yyyyMMdd'T'HHmmss'Z'" in UTC; printf's digits are always Western.
std::string utc_stamp(std::chrono::system_clock::time_point at) {
  using namespace std::chrono;
  // Rounds down rather than towards zero, so moments before 1970 also land in the right second and
  // day.
  const auto seconds = floor<std::chrono::seconds>(at);
  const auto day = floor<days>(seconds);
  const year_month_day date{day};
  const hh_mm_ss time{seconds - day};
  char out[32];
  // Fixed widths with leading zeros make names sort by time: midnight on 1 January 2026 gives
  // "20260101T000000Z".
  std::snprintf(out, sizeof out, "%04d%02u%02uT%02d%02d%02dZ", static_cast<int>(date.year()),
                static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                static_cast<int>(time.hours().count()), static_cast<int>(time.minutes().count()),
                static_cast<int>(time.seconds().count()));
  return out;
}

// Goes by Unicode general category, so letters and digits of any script count, while spaces,
// punctuation and combining marks do not.
bool letter_or_number(char32_t c) {
  return (U_GET_GC_MASK(static_cast<UChar32>(c)) & (U_GC_L_MASK | U_GC_N_MASK)) != 0;
}

// The runs of letters and numbers of `text`, joined by "-".
std::string runs_of(std::string_view text) {
  std::string joined, run;
  // Ends the current run. The empty check makes a row of separators count as one and keeps "-" off
  // both ends: "Node 3 (B)" becomes "Node-3-B".
  const auto close = [&] {
    if (run.empty()) return;
    if (!joined.empty()) joined += '-';
    joined += run;
    run.clear();
  };
  for (std::size_t at = 0; at < text.size();) {
    const core::utf8::Decoded d = core::utf8::decode(text, at);
    if (d.well_formed() && letter_or_number(d.code))
      run.append(text.substr(at, d.size));
    else
      close();
    at += d.size;
  }
  // The text may end inside a run, which no separator has closed yet.
  close();
  return joined;
}

}  // namespace

std::string WireLogFile::export_name(std::chrono::system_clock::time_point stamp,
                                     std::optional<std::int64_t> universe,
                                     const std::optional<std::string>& node) {
  std::string name = utc_stamp(stamp);
  // The node is used only beside a universe. Universe 3 on "Node 1" gives "-universe-3-Node-1"; a
  // node without letters or numbers adds nothing.
  if (universe) {
    name += "-universe-" + std::to_string(*universe);
    const std::string place = runs_of(node.value_or(""));
    if (!place.empty()) name += "-" + place;
  }
  return name + "-wire.jsonl";
}

}  // namespace veltrix::client
