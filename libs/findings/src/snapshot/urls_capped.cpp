// The copy of a snapshot handed to an assistant: every URL text cut to a
// byte limit at a character start, each cut of an extras URL told in the
// copy's problems.

#include <cstdint>
#include <limits>
#include <string>

#include "veltrix/core/utf8.hpp"
#include "veltrix/findings/snapshot/diagnostic_snapshot.hpp"
#include "veltrix/findings/snapshot/problems.hpp"
#include "veltrix/rdm/pid/catalogue.hpp"

namespace veltrix::findings::snapshot {
namespace {

struct UrlField {
  std::optional<std::string> DeviceExtras::*field;
  std::uint16_t pid;
};

// The extras' URL fields in the order their cuts are told.
constexpr UrlField kUrls[] = {
    {&DeviceExtras::manufacturer_url, 0x00D0},
    {&DeviceExtras::product_url, 0x00D1},
    {&DeviceExtras::firmware_url, 0x00D2},
    {&DeviceExtras::metadata_url, 0x0054},
};

bool is_url_pid(std::uint16_t pid) {
  for (const UrlField& u : kUrls)
    if (u.pid == pid) return true;
  return false;
}

// The largest length not above `limit` at which a character of `text` starts.
std::size_t kept_length(const std::string& text, std::size_t limit) {
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t next = at + core::utf8::decode(text, at).size;
    if (next > limit) break;
    at = next;
  }
  return at;
}

}  // namespace

DiagnosticSnapshot DiagnosticSnapshot::with_urls_capped(std::size_t limit,
                                                        const text::Locale& locale) const {
  DiagnosticSnapshot copy = *this;
  // Spaced hex of `limit` bytes: 3 * limit - 1 characters, held at the
  // largest size where that would overflow.
  constexpr std::size_t kMax = std::numeric_limits<std::size_t>::max();
  const std::size_t hex_limit = limit == 0 ? 0 : limit > kMax / 3 ? kMax : 3 * limit - 1;
  Problems cuts;
  for (const UrlField& u : kUrls) {
    std::optional<std::string>& url = copy.extras.*u.field;
    if (!url || url->size() <= limit) continue;
    const std::size_t sent = url->size();
    const std::size_t kept = kept_length(*url, limit);
    url->resize(kept);
    cuts.push(text::Message("problem-url-cut")
                  .arg("what", std::string(rdm::pid::name(u.pid).value_or("")))
                  .arg("sent", sent)
                  .arg("shown", kept));
  }
  for (ParamInfo& p : copy.parameters)
    if (is_url_pid(p.pid) && p.value_hex && p.value_hex->size() > hex_limit)
      p.value_hex->resize(hex_limit);
  for (NonPrintableText& t : copy.non_printable_text) {
    if (!is_url_pid(t.pid)) continue;
    if (t.shown.size() > limit) t.shown.resize(kept_length(t.shown, limit));
    if (t.raw_hex.size() > hex_limit) t.raw_hex.resize(hex_limit);
  }
  for (text::Sentence& s : cuts.render({}, locale)) copy.problems.push_back(std::move(s));
  return copy;
}

}  // namespace veltrix::findings::snapshot
