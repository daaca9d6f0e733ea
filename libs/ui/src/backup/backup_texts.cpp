// The backup sheet's words, looked up under the "BackupSheet" context.

#include "veltrix/ui/backup/backup_texts.hpp"

#include <QtCore/QCoreApplication>
#include <QtCore/QDateTime>
#include <QtCore/QLocale>

#include "veltrix/appmodel/backup/manifest_summary.hpp"
#include "veltrix/appmodel/setting_keys.hpp"

namespace veltrix::ui {
namespace {

namespace backup = stores::backup;
namespace keys = appmodel::setting_keys;
using appmodel::BackupSettingValue;

// translate() looks a text up by context and source together and returns the English source when
// it finds no match, so this context has to equal the one in setting_label's QT_TRANSLATE_NOOP
// marks.
QString backup_texts_tr(const char* text) {
  return QCoreApplication::translate("BackupSheet", text);
}

// The match is exact and case-sensitive: "Daily" gives nullopt, just as a word not listed here
// does. setting_text turns that into Off.
std::optional<appmodel::BackupFrequency> frequency_named(const std::string& text) {
  if (text == "off") return appmodel::BackupFrequency::Off;
  if (text == "daily") return appmodel::BackupFrequency::Daily;
  if (text == "weekly") return appmodel::BackupFrequency::Weekly;
  return std::nullopt;
}

std::optional<appmodel::BackupWeekday> weekday_named(const std::string& text) {
  static const char* const names[] = {"monday", "tuesday", "wednesday", "thursday", "friday", "saturday", "sunday"};
  // The index becomes the enum value, so the table has to keep BackupWeekday's order: "wednesday"
  // sits at 2 and comes back as the weekday whose value is 2.
  for (int day = 0; day < 7; ++day)
    if (text == names[day]) return static_cast<appmodel::BackupWeekday>(day);
  return std::nullopt;
}

QString number_text(double value) {
  // 'f' rules out an exponent and FloatingPointShortest gives the fewest digits that still read
  // back as the same double: 10.0 shows as "10", and 0.5 with the locale's own decimal mark.
  return QLocale().toString(value, 'f', QLocale::FloatingPointShortest);
}

// The value under a key with no rule of its own.
QString plain_text(const std::optional<BackupSettingValue>& value) {
  if (!value) return backup_texts_tr("none");
  // The kind decides which accessor is dereferenced below, with no second check, so a case must
  // stay paired with the accessor of its own kind. Kind::Other leaves the switch and reads "none",
  // like a missing value.
  switch (value->kind()) {
    case BackupSettingValue::Kind::Bool:
      return *value->as_flag() ? backup_texts_tr("On") : backup_texts_tr("Off");
    case BackupSettingValue::Kind::Number:
      return number_text(*value->as_number());
    case BackupSettingValue::Kind::String: {
      // An empty string reads "none" too, so on screen it can't be told from a key that was not
      // set.
      const std::string text = *value->as_text();
      return text.empty() ? backup_texts_tr("none")
                          : QString::fromStdString(BackupSettingValue::shown(text));
    }
    case BackupSettingValue::Kind::Other:
      break;
  }
  return backup_texts_tr("none");
}

// Folds a missing value and one that yields no text into a single nullopt, so the callers in
// setting_text have one fallback to handle.
std::optional<std::string> text_of(const std::optional<BackupSettingValue>& value) {
  return value ? value->as_text() : std::nullopt;
}

}  // namespace

// Off leaves the switch for the last return, which also catches a number cast to the enum that
// matches no enumerator.
QString frequency_label(appmodel::BackupFrequency frequency) {
  switch (frequency) {
    case appmodel::BackupFrequency::Daily:
      return backup_texts_tr("Daily");
    case appmodel::BackupFrequency::Weekly:
      return backup_texts_tr("Weekly");
    case appmodel::BackupFrequency::Off:
      break;
  }
  return backup_texts_tr("Off");
}

QString weekday_name(appmodel::BackupWeekday day) {
  // The calendar counts Sunday 1 to Saturday 7; the locale's days run Monday 1 to Sunday 7.
  const int calendar = appmodel::calendar_weekday(day);
  // Sunday, 1, becomes 7; the others move down by one, so Monday goes from 2 to 1 and Saturday
  // from 7 to 6. Without the special case Sunday would ask for day 0, which QLocale does not have.
  return QLocale().dayName(calendar == 1 ? 7 : calendar - 1, QLocale::LongFormat);
}

// Each enumerator returns inside the switch. The return after it answers for a value outside the
// enum, in the same words as Unknown.
QString backup_why(backup::Reason reason) {
  switch (reason) {
    case backup::Reason::Link:
      return backup_texts_tr("A link to somewhere else: back that up where it lives.");
    case backup::Reason::Unknown:
      return backup_texts_tr("Not something Veltrix keeps.");
    case backup::Reason::Credentials:
      return backup_texts_tr("The GDTF Share password is never backed up. Sign in again.");
    case backup::Reason::Backup:
      return backup_texts_tr("A backup, or the folder backups go to.");
    case backup::Reason::UnsafePath:
      return backup_texts_tr("A name that points outside the bench's data folder.");
    case backup::Reason::TooLarge:
      return backup_texts_tr("Too large to be anything the bench keeps.");
    case backup::Reason::Duplicate:
      return backup_texts_tr("More than one file under this name. Which is real is not knowable.");
  }
  return backup_texts_tr("Not something Veltrix keeps.");
}

// An identifier not listed here is shown just as the manifest spells it, so a new platform still
// gets a readable line.
QString platform_name(const std::string& platform) {
  if (platform == "macos") return QStringLiteral("macOS");
  if (platform == "windows") return QStringLiteral("Windows");
  if (platform == "linux") return QStringLiteral("Linux");
  return QString::fromStdString(platform);
}

// The locale adds its group separators: 1234 reads "1,234" in US English.
QString count_text(unsigned long long count) { return QLocale().toString(count); }

QString backed_up_line(const backup::Counts& counts) {
  return backup_texts_tr("Backed up %1 files.").arg(count_text(appmodel::total(counts)));
}

QString origin_line(const backup::Manifest& manifest) {
  // The manifest holds milliseconds since the Unix epoch, a moment without a time zone. It is
  // shown in the zone of the machine reading it, so one backup can carry different dates on two
  // machines.
  const QDateTime made =
      QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(manifest.created_unix_ms)).toLocalTime();
  const QLocale locale;
  const QString when = locale.toString(made.date(), QLocale::LongFormat) + QStringLiteral(" ") +
                       locale.toString(made.time(), QLocale::ShortFormat);
  return backup_texts_tr("Made %1 by Veltrix %2 on %3.")
      .arg(when, QString::fromStdString(manifest.app_version), platform_name(manifest.platform));
}

QString setting_label(const std::string& key) {
  // QT_TRANSLATE_NOOP only marks the text for extraction and leaves the plain English pointer in
  // the static table. The lookup happens per call below, so labels follow the translator installed
  // at that moment.
  static const std::pair<std::string_view, const char*> labels[] = {
      {keys::kTemperatureUnit, QT_TRANSLATE_NOOP("BackupSheet", "Temperatures")},
      {keys::kRepairSheetShop, QT_TRANSLATE_NOOP("BackupSheet", "Shop name and contact")},
      {keys::kCheckPidLibraryUpdates, QT_TRANSLATE_NOOP("BackupSheet", "Check for PID library updates")},
      {keys::kBackupFrequency, QT_TRANSLATE_NOOP("BackupSheet", "Back up automatically")},
      {keys::kBackupFolder, QT_TRANSLATE_NOOP("BackupSheet", "Backup folder")},
      {keys::kBackupKeep, QT_TRANSLATE_NOOP("BackupSheet", "Backups to keep")},
      {keys::kBackupTime, QT_TRANSLATE_NOOP("BackupSheet", "Backup time")},
      {keys::kBackupWeekday, QT_TRANSLATE_NOOP("BackupSheet", "Weekly backup day")},
  };
  for (const auto& [name, label] : labels)
    if (key == name) return backup_texts_tr(label);
  // A key without a label is shown by its raw name instead of being dropped.
  return QString::fromStdString(key);
}

QString setting_text(const std::string& key, const std::optional<BackupSettingValue>& value) {
  if (key == keys::kTemperatureUnit) {
    // An empty optional equals neither word, so a missing unit falls through to "System", as an
    // unrecognised one does.
    const auto text = text_of(value);
    if (text == "fahrenheit") return backup_texts_tr("Fahrenheit (°F)");
    if (text == "celsius") return backup_texts_tr("Celsius (°C)");
    return backup_texts_tr("System");
  }
  if (key == keys::kCheckPidLibraryUpdates) {
    const auto flag = value ? value->as_flag() : std::nullopt;
    // The comparison is true only for an optional that holds false. A missing value, or one that
    // yields no flag, therefore reads "On".
    return flag == false ? backup_texts_tr("Off") : backup_texts_tr("On");
  }
  if (key == keys::kBackupFrequency) {
    const auto text = text_of(value);
    const auto frequency = text ? frequency_named(*text) : std::nullopt;
    return frequency_label(frequency.value_or(appmodel::BackupFrequency::Off));
  }
  if (key == keys::kBackupWeekday) {
    const auto text = text_of(value);
    const auto day = text ? weekday_named(*text) : std::nullopt;
    // A missing or misspelt day, "Wed" for instance, shows the schedule's default weekday.
    return weekday_name(day.value_or(appmodel::BackupSchedule::kDefaultWeekday));
  }
  // The defaults stand in only for a missing value; one that is present, whatever its kind, goes
  // on to plain_text.
  if (!value && key == keys::kBackupKeep) return count_text(appmodel::BackupSchedule::kDefaultKeep);
  if (!value && key == keys::kBackupTime) return QString::fromLatin1(appmodel::BackupSchedule::kDefaultTime);
  return plain_text(value);
}

QString setting_change_text(const appmodel::BackupSettingChange& change) {
  // The two-argument arg() fills both places in one pass. With chained calls, an old value
  // containing "%2", such as a folder name, would have the new value written into it.
  return backup_texts_tr("%1 → %2").arg(setting_text(change.key, change.from),
                                        setting_text(change.key, change.to));
}

bool offers_restore(const backup::Plan& plan, const appmodel::BackupState& state) {
  // Unsigned files count only while include_unsigned is on; added files and changed settings count
  // regardless.
  return !plan.added.empty() || !state.settings.empty() || (state.include_unsigned && !plan.unsigned_names.empty());
}

bool nothing_to_restore(const backup::Plan& plan, const appmodel::BackupState& state) {
  // Not the opposite of offers_restore: unsigned names count here even with include_unsigned off.
  // With one unsigned file, nothing else and the switch off, both functions return false.
  return plan.added.empty() && plan.unsigned_names.empty() && state.settings.empty();
}

}  // namespace veltrix::ui
