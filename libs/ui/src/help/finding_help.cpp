// The help topic of each finding.

#include "veltrix/ui/help/finding_help.hpp"

#include <array>
#include <utility>

namespace veltrix::ui {
namespace {

// Pairs the id of a finding with the address of the help passage that explains it, written as a
// topic, a "#" and an anchor. The lookup walks this constant array from the top and the count
// reports its length, so there is no other state and no order of calls to keep. Several ids may
// share one address. The row count is part of the type: a row too many does not compile, while a
// row too few compiles and leaves a pair of null pointers at the end, which the lookup would then
// compare as text.
constexpr std::array<std::pair<const char*, const char*>, 53> kTopics{{
    {"config-no-address", "address-mode#past-the-end-of-the-universe"},
    {"config-address-out-of-range", "address-mode#past-the-end-of-the-universe"},
    {"config-address-overflow", "address-mode#past-the-end-of-the-universe"},
    {"config-address-overflow-personality", "address-mode#past-the-end-of-the-universe"},
    {"config-footprint-disagrees", "address-mode#footprint-disagrees-with-the-mode"},
    {"config-footprint-stuck", "address-mode#footprint-disagrees-with-the-mode"},
    {"config-personality-out-of-range", "address-mode#footprint-disagrees-with-the-mode"},
    {"config-personality-name-not-printable", "report#further-down"},
    {"counters-unlisted", "report#the-header"},
    {"discovery-boot-loader", "looks-broken#dark-or-ignoring-the-console"},
    {"discovery-proxied", "report#device-state"},
    {"discovery-managed-proxy", "report#device-state"},
    {"discovery-bound-port", "report#device-state"},
    {"discovery-listed", "report#device-state"},
    {"network-unauthenticated", "report#device-state"},
    {"discovery-duplicate-uid", "no-fixtures#two-fixtures-with-one-uid"},
    {"discovery-never-muted", "no-fixtures#never-acknowledges-the-search"},
    {"discovery-ignores-mute", "no-fixtures#never-leaves-the-search"},
    {"discovery-stopped", "no-fixtures#the-search-stopped"},
    {"discovery-stopped-asked", "no-fixtures#the-search-stopped"},
    {"line-address-overlap", "address-mode#overlapping-addresses"},
    {"line-address-shared", "address-mode#overlapping-addresses"},
    {"line-address-shared-group", "address-mode#overlapping-addresses"},
    {"line-personality-odd-one-out", "address-mode#a-different-mode-from-the-rest"},
    {"line-personality-split", "address-mode#a-different-mode-from-the-rest"},
    {"line-comms-one-unit", "line-faults#one-unit-or-all-of-them"},
    {"line-comms-all", "line-faults#one-unit-or-all-of-them"},
    {"line-firmware-differs", "address-mode#different-firmware"},
    {"line-missing", "connect#finding-the-fixture"},
    {"line-arrived", "connect#finding-the-fixture"},
    {"line-listed", "no-fixtures#two-fixtures-with-one-uid"},
    {"line-moved-universe", "connect#finding-the-fixture"},
    {"line-uid-two-universes", "no-fixtures#two-fixtures-with-one-uid"},
    {"state-shipping-lock", "looks-broken#wont-move"},
    {"state-locked", "looks-broken#wont-move"},
    {"state-power-reduced", "looks-broken#dark-or-ignoring-the-console"},
    {"state-preset-playback", "looks-broken#dark-or-ignoring-the-console"},
    {"preset-empty", "looks-broken#dark-or-ignoring-the-console"},
    {"no-signal-output", "looks-broken#lit-with-nothing-plugged-in"},
    {"sub-device-threshold-none", "report#further-down"},
    {"sub-device-threshold-error", "report#further-down"},
    {"comms-errors", "line-faults#corrupt-rdm-frames"},
    {"comms-nsc-errors", "line-faults#dmx-packets-with-errors"},
    {"identifying-now", "looks-broken#identifying"},
    {"identify-timeout", "looks-broken#identifying"},
    {"self-test-failed", "report#further-down"},
    {"self-test-result", "report#further-down"},
    {"self-test-running", "looks-broken#dark-or-ignoring-the-console"},
    {"orientation-inverted", "looks-broken#moves-the-wrong-way"},
    {"orientation-swapped", "looks-broken#moves-the-wrong-way"},
    {"dimmer-burn-in", "looks-broken#never-full-never-dark"},
    {"dimmer-topset", "looks-broken#never-full-never-dark"},
    {"dimmer-preheat", "looks-broken#never-full-never-dark"},
}};

}  // namespace

// The id must match a row whole and in the same case: "line-arrived" gives
// "connect#finding-the-fixture", while "line" and "Line-arrived" give nothing. The result has the
// form that topic_id and topic_anchor take apart.
std::optional<QString> finding_help_topic(std::string_view finding_id) {
  // The text is compared, not the pointers, so the id may be a slice of a longer string. The first
  // match wins: a second row with the same id would never be reached. The topic is read as
  // Latin-1, so the addresses in the table have to stay within it.
  for (const auto& [id, topic] : kTopics)
    if (finding_id == id) return QString::fromLatin1(topic);
  // An unknown id is an ordinary answer, kept apart from an empty address.
  return std::nullopt;
}

// Counts rows, not distinct topics: findings that share an address count once each.
std::size_t finding_help_count() { return kTopics.size(); }

}  // namespace veltrix::ui
