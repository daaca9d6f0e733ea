/*
 * Turns status messages into report entries with a severity, a word for the type and a rendered
 * sentence. An entry is first built from the message alone, using a table of standard ids;
 * StatusDescriptions::apply may then replace its text with the unit's own description. That second
 * step is for ids from 0x8000 up and remembers what it learned, so a repeated id costs one
 * request.
 */
#include "veltrix/findings/snapshot/status_entry.hpp"

#include <cstdio>

#include "veltrix/findings/snapshot/optional.hpp"
#include "veltrix/rdm/pid/ids.hpp"
#include "veltrix/rdm/pid/status/status_id.hpp"
#include "veltrix/rdm/sub_device.hpp"

namespace veltrix::findings::snapshot {
namespace {

using text::Message;

}  // namespace

// The words are string literals, so the returned view stays valid for good. They are also used for
// a sub-device's reporting threshold, so a change here shows in both places.
std::string_view status_type_word(std::uint8_t type) {
  switch (type) {
    case 0x00:
      return "none";
    case 0x01:
      return "get last message";
    case 0x02:
      return "advisory";
    case 0x03:
      return "warning";
    case 0x04:
      return "error";
    case 0x12:
      return "advisory cleared";
    case 0x13:
      return "warning cleared";
    case 0x14:
      return "error cleared";
    default:
      return "unknown";
  }
}

namespace {

// The message id of a standard status id; "status-unknown" for the rest.
const char* message_id(std::uint16_t id) {
  // The table is searched from top to bottom and is short enough that its order does not matter.
  // The message text for an id lives in the locale, so a new row needs a message of the same name
  // there.
  struct Row {
    std::uint16_t id;
    const char* message;
  };
  static constexpr Row kRows[] = {
      {0x0001, "status-cal-fail"},
      {0x0002, "status-sens-not-found"},
      {0x0003, "status-sens-always-on"},
      {0x0004, "status-feedback-error"},
      {0x0005, "status-index-error"},
      {0x0011, "status-lamp-doused"},
      {0x0012, "status-lamp-strike"},
      {0x0013, "status-lamp-access-open"},
      {0x0014, "status-lamp-always-on"},
      {0x0021, "status-overtemp"},
      {0x0022, "status-undertemp"},
      {0x0023, "status-sens-out-range"},
      {0x0031, "status-overvoltage-phase"},
      {0x0032, "status-undervoltage-phase"},
      {0x0033, "status-overcurrent"},
      {0x0034, "status-undercurrent"},
      {0x0035, "status-phase"},
      {0x0036, "status-phase-error"},
      {0x0037, "status-amps"},
      {0x0038, "status-volts"},
      {0x0041, "status-dimslot-occupied"},
      {0x0042, "status-breaker-trip"},
      {0x0043, "status-watts"},
      {0x0044, "status-dim-failure"},
      {0x0045, "status-dim-panic"},
      {0x0046, "status-load-failure"},
      {0x0050, "status-ready"},
      {0x0051, "status-not-ready"},
      {0x0052, "status-low-fluid"},
      {0x0060, "status-eeprom-error"},
      {0x0061, "status-ram-error"},
      {0x0062, "status-fpga-error"},
      {0x0070, "status-proxy-broadcast-dropped"},
      {0x0071, "status-asc-rx-ok"},
  };
  for (const auto& r : kRows)
    if (r.id == id) return r.message;
  return "status-unknown";
}

std::string hex(std::uint16_t value, int digits) {
  char buf[12];
  // `digits` is a minimum width: 0x71 with 4 digits gives 0x0071, while 0x1234 with 2 digits still
  // prints in full. A 16-bit value needs at most seven bytes with its terminator, so the buffer
  // cannot be outgrown.
  std::snprintf(buf, sizeof buf, "0x%0*X", digits, static_cast<unsigned>(value));
  return buf;
}

}  // namespace

StatusEntry StatusEntry::from_message(const rdm::pid::status::StatusMessage& m,
                                      const text::Locale& locale) {
  const std::uint16_t id = m.status_message_id;
  const auto define = rdm::pid::status::status_id_name(id);
  // Both data values go in for every id; the branches below add the one further argument that some
  // messages use. The casts to 16 bits there keep the bit pattern, so a data value of -1 prints as
  // 0xFFFF.
  Message message = Message(message_id(id)).arg("d1", m.data_value_1).arg("d2", m.data_value_2);
  if ((id >= 0x0001 && id <= 0x0005) || (id >= 0x0050 && id <= 0x0052))
    message = std::move(message).arg("slot", m.slot_label());
  else if (id == 0x0070)
    message = std::move(message).arg("pid", hex(static_cast<std::uint16_t>(m.data_value_1), 4));
  else if (id == 0x0071)
    message = std::move(message).arg("code", hex(static_cast<std::uint16_t>(m.data_value_1), 2));
  else if (!define)
    message = std::move(message).arg("id", hex(id, 4));

  StatusEntry e;
  // Advisories and cleared conditions are rated Ok. A type of 0x13, warning cleared, therefore
  // does not raise the rollup, while 0x03 does.
  e.severity = m.status_type == 0x03   ? assess::Severity::Warning
               : m.status_type == 0x04 ? assess::Severity::Error
                                       : assess::Severity::Ok;
  e.status_type = status_type_word(m.status_type);
  e.cleared = rdm::pid::status::clears_condition(m.status_type);
  e.sub_device = m.sub_device;
  e.id = id;
  if (define) e.name = std::string(*define);
  // The text is rendered before the next line moves the message away. The message is kept so that
  // the entry can be rendered again in another language.
  e.text = message.render(locale);
  e.message = std::move(message);
  e.text_source = define ? StatusTextSource::Standard : StatusTextSource::Unknown;
  e.data1 = m.data_value_1;
  e.data2 = m.data_value_2;
  return e;
}

// Replaces the text with the unit's description, its markers filled from this entry's data values.
// The entry holds the status type just as a word, so 0 stands in its place in the rebuilt message.
void StatusEntry::describe(std::string_view description) {
  const rdm::pid::status::StatusMessage own{sub_device, 0, id, data1, data2};
  text = own.render(description);
  // The old message no longer matches the text, and rendering it again would bring the replaced
  // wording back.
  message.reset();
  text_source = StatusTextSource::Fixture;
}

// The flag changes the reason alone; the sentence beside the rollup is the same in both cases.
StatusUnread StatusUnread::make(bool out_of_time, const text::Locale& locale) {
  return {
      text::Sentence(Message(out_of_time ? "status-unread-out-of-time" : "status-unread"), locale),
      text::Sentence(Message("rollup-without-status"), locale)};
}

Status<rdm::RdmError> StatusDescriptions::apply(rdm::Controller& controller, const rdm::Uid& uid,
                                                std::vector<StatusEntry>& entries,
                                                Problems& problems) {
  const rdm::SubDevice root(controller, uid);
  for (StatusEntry& entry : entries) {
    // Ids below 0x8000 keep the text from the table or the unknown message, and no request is sent
    // for them.
    if (entry.id < 0x8000) continue;
    // The cache is keyed by status id and not by unit, so one StatusDescriptions object must serve
    // a single unit.
    auto known = known_.find(entry.id);
    if (known == known_.end()) {
      auto read = optional(root.status_id_description(entry.id), "STATUS_ID_DESCRIPTION", problems);
      if (!read) return std::move(read).error();
      std::optional<std::string> description;
      // A missing or empty description is stored as an empty optional. The id then counts as known
      // and is not asked for again, and its entries keep their first text.
      if (*read && !(*read)->shown.empty())
        description = problems.shown_opt(rdm::pid::kStatusIdDescription, *read);
      known = known_.emplace(entry.id, std::move(description)).first;
    }
    if (known->second) entry.describe(*known->second);
  }
  return Unit{};
}

}  // namespace veltrix::findings::snapshot
