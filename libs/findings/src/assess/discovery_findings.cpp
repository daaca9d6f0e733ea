/*
 * Turns the outcome of an RDM discovery into findings for a reader: some from the flags in a
 * unit's mute reply, and one for each UID or range that stayed unresolved. For an unresolved entry
 * the reason picks the severity and message, and the raw UID, reason and range end are kept beside
 * the finding, so a caller can use them without parsing text. Apart from the constant JSON codec,
 * nothing is kept between calls.
 */
#include "veltrix/findings/assess/discovery_findings.hpp"

#include "veltrix/json/record.hpp"

namespace veltrix::findings::assess {
namespace {

using rdm::UnresolvedReason;
using text::Message;

// An unlisted manufacturer gives known=false with an empty brand, so known is what tells the two
// cases apart.
Message about_uid(const char* id, const rdm::Uid& uid) {
  const auto brand = uid.manufacturer_name();
  return Message(id)
      .arg("uid", uid.to_string())
      .arg("known", brand.has_value())
      .arg("brand", brand.value_or(std::string_view()));
}

// A missing through falls back to the UID itself, so an entry for one UID reads as a range whose
// from and through are equal.
Message stopped(const char* limit, const rdm::Unresolved& e) {
  return Message("discovery-stopped")
      .arg("limit", limit)
      .arg("from", e.uid.to_string())
      .arg("through", e.through.value_or(e.uid).to_string());
}

Finding finding_for(const rdm::Unresolved& e, const text::Locale& locale) {
  switch (e.reason) {
    case UnresolvedReason::Collision:
      return {Severity::Error, about_uid("discovery-duplicate-uid", e.uid), locale};
    case UnresolvedReason::NeverMuted:
      return {Severity::Warning, about_uid("discovery-never-muted", e.uid), locale};
    case UnresolvedReason::IgnoresMute:
      return {Severity::Error, about_uid("discovery-ignores-mute", e.uid), locale};
    case UnresolvedReason::BranchLimit:
      return {Severity::Warning, stopped("branches", e), locale};
    case UnresolvedReason::TimeLimit:
      return {Severity::Warning, stopped("time", e), locale};
    case UnresolvedReason::DeviceLimit:
      return {Severity::Warning, stopped("devices", e), locale};
    case UnresolvedReason::UnresolvedLimit:
      return {Severity::Warning, stopped("unresolved", e), locale};
    // Leaves the switch for the return below, which also covers a value outside the enumerators; a
    // new reason without its own case would get that same message.
    case UnresolvedReason::Stopped:
      break;
  }
  return {Severity::Warning,
          Message("discovery-stopped-asked")
              .arg("from", e.uid.to_string())
              .arg("through", e.through.value_or(e.uid).to_string()),
          locale};
}

}  // namespace

std::vector<Finding> discovery_findings(const rdm::MuteReply& reply,
                                        std::optional<std::uint16_t> proxied_device_count,
                                        const text::Locale& locale) {
  std::vector<Finding> out;
  if (reply.boot_loader)
    out.emplace_back(Severity::Error, Message("discovery-boot-loader"), locale);
  if (reply.proxied) out.emplace_back(Severity::Ok, Message("discovery-proxied"), locale);
  // counted separates an absent count from a real zero: with no value the arguments are
  // counted=false and count=0, with a value of 0 they are counted=true and count=0.
  if (reply.managed_proxy)
    out.emplace_back(Severity::Ok,
                     Message("discovery-managed-proxy")
                         .arg("counted", proxied_device_count.has_value())
                         .arg("count", proxied_device_count.value_or(0)),
                     locale);
  if (reply.binding_uid)
    out.emplace_back(Severity::Ok,
                     Message("discovery-bound-port").arg("uid", reply.binding_uid->to_string()),
                     locale);
  return out;
}

std::vector<UnresolvedUid> unresolved_findings(std::span<const rdm::Unresolved> entries,
                                               const text::Locale& locale) {
  std::vector<UnresolvedUid> out;
  out.reserve(entries.size());
  // One output per input in the same order, so index i of the result matches entries[i].
  for (const rdm::Unresolved& e : entries)
    out.push_back({e.uid, e.reason, e.through, finding_for(e, locale)});
  return out;
}

const json::Codec& json_codec(const UnresolvedUid*) {
  static const auto record =
      json::Record<UnresolvedUid>("UnresolvedUid",
                                  "A UID, or a range of UIDs, that discovery could not settle, "
                                  "with the finding that says why.")
          .field("uid", &UnresolvedUid::uid, "The UID concerned, or the first of the range.")
          .field("reason", &UnresolvedUid::reason, "Why it stayed unresolved.")
          .field("through", &UnresolvedUid::through,
                 "The last UID of a range not fully searched; absent for one UID.")
          .omit_when_none()
          .field("finding", &UnresolvedUid::finding, "What it means for the line.");
  return record;
}

}  // namespace veltrix::findings::assess
