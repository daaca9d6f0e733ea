// The Backups tab's words, looked up under the "BackupSettings" context.

#include "veltrix/ui/backup/backup_schedule_texts.hpp"

#include <QtCore/QCoreApplication>
#include <QtCore/QDateTime>
#include <QtCore/QLocale>
#include <QtCore/QStringList>
#include <vector>

#include "veltrix/ui/toolbox/view_time.hpp"

namespace veltrix::ui {
namespace {

// Turns the backup schedule's stored values and results into the words the user reads, and the
// time of day to and from its stored form. The functions keep no state: they work from their
// arguments, the translations, the locale and, for the folder in a result, the HOME variable.
// describe() and describes_trouble() belong together, one giving the sentence and the other saying
// whether it is a problem, so a new kind of outcome has to be added to both.
QString backup_schedule_texts_tr(const char* text) {
  return QCoreApplication::translate("BackupSettings", text);
}

// A time before 1970 becomes 0; cast to unsigned as it is, -1 would turn into a huge number.
std::uint64_t unix_ms(std::chrono::system_clock::time_point at) {
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(at.time_since_epoch()).count();
  return static_cast<std::uint64_t>(ms < 0 ? 0 : ms);
}

QString home_path() { return QString::fromLocal8Bit(qgetenv("HOME")); }

}  // namespace

// Pieces that aren't numbers are dropped, and exactly two numbers must remain: "07:30" gives 7 and
// 30, "7" gives the fallback 17:00. The range isn't checked, so "25:99" gives 25 and 99 and the
// caller has to test it.
std::pair<int, int> time_of_day_parts(const QString& stored) {
  std::vector<int> numbers;
  for (const QString& piece : stored.split(QLatin1Char(':'), Qt::SkipEmptyParts)) {
    bool ok = false;
    const int number = piece.toInt(&ok, 10);
    if (ok) numbers.push_back(number);
  }
  if (numbers.size() == 2) return {numbers[0], numbers[1]};
  return {17, 0};
}

// Pads both parts to two digits, so 7 and 5 give "07:05", which time_of_day_parts() reads back as
// 7 and 5.
QString stored_time(int hour, int minute) {
  return QStringLiteral("%1:%2").arg(hour, 2, 10, QLatin1Char('0')).arg(minute, 2, 10, QLatin1Char('0'));
}

QString with_home_tilde(const QString& path, const QString& home) {
  if (home.isEmpty() || home == QLatin1String("/")) return path;
  if (path == home) return QStringLiteral("~");
  // The slash is part of the test so that a home of /home/a shortens /home/a/b to ~/b but leaves
  // /home/ab/c alone.
  if (path.startsWith(home + QLatin1Char('/'))) return QStringLiteral("~") + path.mid(home.size());
  return path;
}

// Returns nullopt when there is nothing to tell, as after a backup that was written and deleted no
// older ones. A failed deletion is reported ahead of the count of deleted files.
std::optional<QString> describe(const appmodel::ScheduledBackupResult& result) {
  const QString at = date_and_time_ms(unix_ms(result.at));
  if (const auto* written = std::get_if<appmodel::ScheduledBackupResult::Written>(&result.outcome)) {
    if (written->prune_failed)
      return backup_schedule_texts_tr("Written, but older backups could not be deleted: %1")
          .arg(QString::fromStdString(*written->prune_failed));
    if (written->pruned == 0) return std::nullopt;
    return backup_schedule_texts_tr("Deleted %1 older backup(s) from the folder.")
        .arg(QLocale().toString(static_cast<qlonglong>(written->pruned)));
  }
  // Both values go into one arg() call, which fills them in a single pass, so a "%1" inside a
  // folder name stays as it is.
  if (const auto* gone = std::get_if<appmodel::ScheduledBackupResult::Unreachable>(&result.outcome))
    return backup_schedule_texts_tr(
               "%1: %2 wasn't there. It is tried again within the hour while Veltrix is open.")
        .arg(at, with_home_tilde(QString::fromStdString(gone->folder), home_path()));
  if (const auto* failed = std::get_if<appmodel::ScheduledBackupResult::Failed>(&result.outcome))
    return backup_schedule_texts_tr(
               "%1: the backup failed — %2. It is tried again within the hour while Veltrix is "
               "open.")
        .arg(at, QString::fromStdString(failed->text));
  return std::nullopt;
}

bool describes_trouble(const appmodel::ScheduledBackupResult& result) {
  if (const auto* written = std::get_if<appmodel::ScheduledBackupResult::Written>(&result.outcome))
    return written->prune_failed.has_value();
  return std::holds_alternative<appmodel::ScheduledBackupResult::Unreachable>(result.outcome) ||
         std::holds_alternative<appmodel::ScheduledBackupResult::Failed>(result.outcome);
}

// The order of the tests matters: off comes before a missing folder, and a missing folder before
// the due time. With no due time the text is empty.
QString next_backup_text(const NextBackupFacts& facts) {
  if (facts.frequency == appmodel::BackupFrequency::Off) return backup_schedule_texts_tr("off");
  if (!facts.has_folder) return backup_schedule_texts_tr("choose a folder to start");
  if (!facts.due) return QString();
  if (*facts.due > facts.now) {
    const QDateTime due = QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(unix_ms(*facts.due))).toLocalTime();
    const QLocale locale;
    // In British English this reads like "Monday 3 Jun, 17:00"; the names and the clock style
    // follow the locale.
    return locale.toString(due.date(), QStringLiteral("dddd d MMM")) + QStringLiteral(", ") +
           locale.toString(due.time(), QLocale::ShortFormat);
  }
  // The due time has been reached here. The next check is named only when its time is known and
  // there is a notice.
  if (!facts.next_check || !facts.notice) return backup_schedule_texts_tr("now");
  return backup_schedule_texts_tr("at the next check, %1").arg(time_of_day(*facts.next_check));
}

}  // namespace veltrix::ui
