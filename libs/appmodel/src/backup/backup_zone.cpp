/*
 * Describes a time zone near one moment as the offset at the start of a window and the offset
 * changes inside it, walking from one transition to the next.
 */
#include "veltrix/appmodel/backup/backup_zone.hpp"

#include <QtCore/QDateTime>

namespace veltrix::appmodel {

namespace {

constexpr std::chrono::seconds kWindow{691200};  // eight days each side

}  // namespace

BackupZone backup_zone(const QTimeZone& zone, std::chrono::system_clock::time_point around) {
  using std::chrono::floor;
  using std::chrono::milliseconds;
  const qint64 start = floor<milliseconds>(around - kWindow).time_since_epoch().count();
  const qint64 end = floor<milliseconds>(around + kWindow).time_since_epoch().count();

  QDateTime cursor = QDateTime::fromMSecsSinceEpoch(start, Qt::UTC);
  BackupZone out;
  out.utc_offset_s = zone.offsetFromUtc(cursor);
  // A zone with a fixed offset is fully described by that offset.
  if (!zone.hasTransitions()) return out;
  for (;;) {
    const QTimeZone::OffsetData next = zone.nextTransition(cursor);
    if (!next.atUtc.isValid()) break;
    const qint64 at = next.atUtc.toMSecsSinceEpoch();
    // The window's end is exclusive. A transition no later than the cursor also stops the loop,
    // which could otherwise go round forever.
    if (at >= end || at <= cursor.toMSecsSinceEpoch()) break;
    out.changes.push_back({at, next.offsetFromUtc});
    cursor = next.atUtc;
  }
  return out;
}

}  // namespace veltrix::appmodel
