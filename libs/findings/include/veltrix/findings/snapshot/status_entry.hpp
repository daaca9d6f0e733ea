#pragma once
// StatusEntry: one status message of a unit in a snapshot: its severity, the
// status type in words, the E1.20 define of a standard id and the sentence
// shown for it (a standard one, the fixture's own description, or a generic
// one with the raw id and data). StatusUnread: what stands in for the list
// when STATUS_MESSAGES was not answered. StatusDescriptions: the fixture's
// descriptions of its private status ids, asked once per id.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "veltrix/core/result.hpp"
#include "veltrix/findings/assess/severity.hpp"
#include "veltrix/findings/snapshot/problems.hpp"
#include "veltrix/text/message.hpp"
#include "veltrix/text/sentence.hpp"
#include "veltrix/rdm/controller.hpp"
#include "veltrix/rdm/pid/status/status_message.hpp"

namespace veltrix::json {
class Codec;
}  // namespace veltrix::json

namespace veltrix::findings::snapshot {

// A status type in words: "none", "get last message", "advisory", "warning",
// "error", "advisory cleared", "warning cleared", "error cleared", else
// "unknown".
std::string_view status_type_word(std::uint8_t type);

enum class StatusTextSource : std::uint8_t { Standard, Fixture, Unknown };

struct StatusEntry {
  assess::Severity severity = assess::Severity::Ok;
  std::string status_type;  // "warning", "error cleared", ...
  bool cleared = false;
  std::uint16_t sub_device = 0;
  std::uint16_t id = 0;
  std::optional<std::string> name;       // "STS_OVERTEMP" for a standard id
  std::optional<text::Message> message;  // what `text` was rendered from
  std::string text;
  StatusTextSource text_source = StatusTextSource::Unknown;
  std::int16_t data1 = 0;
  std::int16_t data2 = 0;

  // The entry of one status message, its sentence rendered in `locale`.
  static StatusEntry from_message(const rdm::pid::status::StatusMessage& message,
                                  const text::Locale& locale);
  // The fixture's description takes the place of the text, its markers
  // filled from the entry's own data values.
  void describe(std::string_view description);

  friend bool operator==(const StatusEntry&, const StatusEntry&) = default;
};

struct StatusUnread {
  text::Sentence reason;  // "status-unread" or "status-unread-out-of-time"
  text::Sentence rollup;  // "rollup-without-status"

  static StatusUnread make(bool out_of_time, const text::Locale& locale);

  friend bool operator==(const StatusUnread&, const StatusUnread&) = default;
};

// JSON forms. StatusTextSource: "standard", "fixture", "unknown". StatusEntry:
// all eleven keys always written (`name`, `message` null when absent); read
// back with `name`, `message` and `text_source` optional, texts as prose.
// StatusUnread: both sentences always.
const json::Codec& json_codec(const StatusTextSource*);
const json::Codec& json_codec(const StatusEntry*);
const json::Codec& json_codec(const StatusUnread*);

// Status id (0x8000 and above) -> the fixture's printable description, or
// none when it was asked and gave nothing usable.
class StatusDescriptions {
 public:
  // Gives every entry with a manufacturer id the fixture's own text, asking
  // the root STATUS_ID_DESCRIPTION once per id not yet known. A transport
  // failure or a cancellation ends it with that error.
  Status<rdm::RdmError> apply(rdm::Controller& controller, const rdm::Uid& uid,
                              std::vector<StatusEntry>& entries, Problems& problems);

  const std::map<std::uint16_t, std::optional<std::string>>& known() const { return known_; }

 private:
  std::map<std::uint16_t, std::optional<std::string>> known_;
};

}  // namespace veltrix::findings::snapshot
