/*
 * Turns start addresses and footprints into the slot ranges a unit occupies, and those into a
 * label, a note and a sort key. `patch` gathers the ranges from a snapshot or, lacking one, from
 * the identity. It sorts a snapshot's ranges by first slot because `patch_label` and
 * `line_order_key` take the front range as the lowest.
 */
#include "veltrix/appmodel/watch/patch.hpp"

#include <QtCore/QCoreApplication>
#include <algorithm>
#include <cstdio>

namespace veltrix::appmodel {

namespace {

constexpr int kLastSlot = 512;
// Greater than any real first slot, which is at most 512, so a unit without ranges orders after
// every patched one.
constexpr int kUnpatched = 1000;

void add_range(std::vector<PatchRange>& out, const findings::snapshot::DmxConfig& config) {
  if (auto range = patch_range(config.start_address, config.placing_footprint()))
    out.push_back(*range);
}

}  // namespace

std::optional<PatchRange> patch_range(std::uint16_t start, std::uint16_t footprint) {
  if (footprint == 0 || start < 1 || start > kLastSlot) return std::nullopt;
  // A footprint running past the end is cut there: start 510 with footprint 6 would reach 515 and
  // gives 510 to 512.
  int last = std::min(int(start) + int(footprint) - 1, kLastSlot);
  return PatchRange{start, static_cast<std::uint16_t>(last)};
}

std::vector<PatchRange> patch(const findings::snapshot::DiagnosticSnapshot* snapshot,
                              const std::optional<rdm::DeviceIdentity>& identity) {
  std::vector<PatchRange> out;
  // A snapshot wins even when it yields no range; the identity is then not consulted.
  if (snapshot) {
    add_range(out, snapshot->config);
    for (const auto& sub : snapshot->sub_devices) add_range(out, sub.config);
    std::stable_sort(out.begin(), out.end(),
                     [](const PatchRange& a, const PatchRange& b) { return a.first < b.first; });
  } else if (identity) {
    if (auto range = patch_range(identity->info.dmx_start_address, identity->info.dmx_footprint))
      out.push_back(*range);
  }
  return out;
}

std::optional<std::string> patch_label(const std::vector<PatchRange>& ranges) {
  if (ranges.empty()) return std::nullopt;
  // Ranges sorted by first slot may nest, so the back one need not end last: 1 to 100 and 20 to 30
  // are labelled 001–100.
  int last = 0;
  for (const PatchRange& range : ranges) last = std::max(last, int(range.last));
  char text[32];
  std::snprintf(text, sizeof text, "%03d\u2013%03d", int(ranges.front().first), last);
  return std::string(text);
}

std::optional<std::string> patch_note(const findings::snapshot::DiagnosticSnapshot* snapshot) {
  if (!snapshot || !snapshot->config.personality_footprint) return std::nullopt;
  const auto& config = snapshot->config;
  std::uint16_t placing = config.placing_footprint();
  if (placing == config.footprint) return std::nullopt;
  return QCoreApplication::translate("AppModel",
                                     "Placed by personality %1's footprint of %2; "
                                     "DEVICE_INFO says %3")
      .arg(int(config.personality))
      .arg(int(placing))
      .arg(int(config.footprint))
      .toStdString();
}

int line_order_key(const std::vector<PatchRange>& ranges) {
  return ranges.empty() ? kUnpatched : ranges.front().first;
}

}  // namespace veltrix::appmodel
