/*
 * Forwards backup work to the session layer after turning settings into JSON, schedules into the
 * engine's type and times into Unix milliseconds. The session calls that write, inspect, restore
 * or run a schedule go through converting_errors, and their failures reach the caller as
 * exceptions. due_at differs: it swallows every failure and answers none.
 */
#include "veltrix/appmodel/backup/backups.hpp"

#include <cmath>

#include "veltrix/appmodel/backup/backup_zone.hpp"
#include "veltrix/client/line/client_error.hpp"
#include "veltrix/session/backups.hpp"

namespace veltrix::appmodel::backups {

namespace {

using client::converting_errors;

BackupZone zone_now(const QTimeZone& zone) {
  return backup_zone(zone, std::chrono::system_clock::now());
}

}  // namespace

std::optional<std::string> data_dir() {
  return session::backup_data_dir();
}

nlohmann::json settings_json(const BackupSettings& settings) {
  nlohmann::json out = nlohmann::json::object();
  for (const auto& [key, value] : settings) {
    // JSON has no NaN or infinity, and the library would write either as null. Throwing here names
    // the setting instead of losing its value unnoticed.
    if (auto number = value.as_number(); number && !std::isfinite(*number))
      throw client::ClientError("the setting \"" + key + "\" is not a finite number (" +
                                std::to_string(*number) + ")");
    out[key] = value.to_json();
  }
  return out;
}

std::optional<std::uint64_t> unix_ms(OptionalTime moment) {
  if (!moment) return std::nullopt;
  const auto ms =
      std::chrono::duration_cast<std::chrono::milliseconds>(moment->time_since_epoch()).count();
  // A time before 1970 becomes 0; cast directly, -1 would turn into the largest unsigned value.
  return ms < 0 ? 0 : static_cast<std::uint64_t>(ms);
}

stores::backup::Written write(const std::string& folder, const BackupSettings& settings) {
  // Converted before the session is called, so a setting that cannot be carried fails before any
  // archive is begun.
  const nlohmann::json carried = settings_json(settings);
  return converting_errors([&] { return session::backup_write(folder, carried); });
}

stores::backup::Plan inspect(const std::string& archive) {
  return converting_errors([&] { return session::backup_inspect(archive); });
}

stores::backup::Plan restore(const std::string& archive, bool include_unsigned) {
  return converting_errors([&] { return session::backup_restore(archive, include_unsigned); });
}

stores::backup::Scheduled scheduled(const BackupSchedule& schedule, OptionalTime last_success,
                                         const BackupSettings& settings, const QTimeZone& zone) {
  const nlohmann::json carried = settings_json(settings);
  const stores::backup::Schedule engine = schedule.for_engine();
  // The offsets are taken around the present moment, so they are gathered anew for each run.
  const BackupZone around = zone_now(zone);
  return converting_errors(
      [&] { return session::backup_scheduled(engine, unix_ms(last_success), carried, around); });
}

// None means either that nothing is due or that the question failed. The scheduler's loop calls
// this without a try of its own, so an exception passing through here would end the loop.
OptionalTime due_at(const BackupSchedule& schedule, OptionalTime last_success,
                    const QTimeZone& zone) {
  try {
    const stores::backup::Schedule engine = schedule.for_engine();
    auto due = session::backup_due_at(engine, unix_ms(last_success), zone_now(zone));
    if (!due) return std::nullopt;
    return std::chrono::system_clock::time_point(std::chrono::milliseconds(*due));
  } catch (...) {
    return std::nullopt;
  }
}

}  // namespace veltrix::appmodel::backups
