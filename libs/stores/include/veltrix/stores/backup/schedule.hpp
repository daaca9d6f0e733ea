#pragma once
// backup::Schedule: when the bench backs itself up (off, daily at a local
// time of day, or weekly on a weekday at a time of day), into which folder,
// keeping how many archives. All moments are Unix milliseconds; local time
// comes from a `Zone` the caller describes around the present moment.
//
//   {"frequency":"weekly","folder":"/media/usb/backups","keep":5,"time":"09:00","weekday":"friday"}
//
// Every member may be left out (defaults: off, no folder, keep 10, 17:00,
// friday); also read as an array of the values in that order.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace veltrix::json {
class Codec;
}

namespace veltrix::stores::backup {

enum class Frequency : std::uint8_t { Off, Daily, Weekly };
enum class Weekday : std::uint8_t { Monday, Tuesday, Wednesday, Thursday, Friday, Saturday, Sunday };

// Minutes after local midnight, 0 to 1439; read from "HH:MM".
struct TimeOfDay {
  std::uint16_t minutes = 17 * 60;
  friend bool operator==(const TimeOfDay&, const TimeOfDay&) = default;
};
// "7:05", "07:05" and "+7:05" read as 07:05; anything else is refused with
// `not a time of day (HH:MM): "…"`.
std::optional<TimeOfDay> parse_time_of_day(std::string_view text);

struct OffsetChange {
  std::int64_t at_unix_ms = 0;
  std::int32_t utc_offset_s = 0;  // in force from that moment on
  friend bool operator==(const OffsetChange&, const OffsetChange&) = default;
};

// The local time zone around the present moment: the offset in force before
// the first change, then the changes in ascending order.
struct Zone {
  std::int32_t utc_offset_s = 0;
  std::vector<OffsetChange> changes;

  std::int32_t offset_at(std::int64_t unix_ms) const;
  // Days since 1970-01-01 in local time.
  std::int64_t local_day(std::int64_t unix_ms) const;
  // A local moment (local milliseconds counted as if UTC) as a UTC moment: a
  // time the clocks jumped over lands after the jump, a time that occurs
  // twice gives the earlier moment.
  std::int64_t to_utc(std::int64_t local_ms) const;

  friend bool operator==(const Zone&, const Zone&) = default;
};

struct Schedule {
  Frequency frequency = Frequency::Off;
  std::optional<std::string> folder;  // none or "" means none
  std::uint32_t keep = 10;
  TimeOfDay time;
  Weekday weekday = Weekday::Friday;

  // The UTC moment of the backup on a local day, none when there is none that day.
  std::optional<std::int64_t> moment_on(std::int64_t local_day, const Zone& zone) const;
  bool is_due(std::optional<std::uint64_t> last_success, std::uint64_t now, const Zone& zone) const;
  // The present moment when due now, else the next moment one falls due.
  std::optional<std::uint64_t> due_at(std::optional<std::uint64_t> last_success, std::uint64_t now,
                                      const Zone& zone) const;

  friend bool operator==(const Schedule&, const Schedule&) = default;
};

const json::Codec& json_codec(const Frequency*);
const json::Codec& json_codec(const Weekday*);
const json::Codec& json_codec(const TimeOfDay*);
const json::Codec& json_codec(const OffsetChange*);
const json::Codec& json_codec(const Zone*);
const json::Codec& json_codec(const Schedule*);

}  // namespace veltrix::stores::backup
