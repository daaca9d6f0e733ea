/*
 * Turns lists, durations, plural counts and byte sizes into text for the user's language, mostly
 * through ICU. The public functions ask for a formatter by way of formats(), which holds one set
 * per thread for the current locale tag, and kept_format(), which fills an empty slot on demand.
 * The text is then converted from Qt to ICU and back. Where ICU gives no formatter or reports an
 * error, lists and durations fall back to plain joined or numbered text, and plurals to a simple
 * test for one.
 */
#include "veltrix/ui/toolbox/locale_lists.hpp"

#include <unicode/listformatter.h>
#include <unicode/measfmt.h>
#include <unicode/measunit.h>
#include <unicode/measure.h>
#include <unicode/plurrule.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QLocale>
#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "veltrix/ui/toolbox/view_time.hpp"

namespace veltrix::ui {
namespace {

icu::Locale current_locale() {
  // ICU reports errors through the status, which must start as U_ZERO_ERROR: a call handed a
  // failed status does nothing. A tag ICU cannot read gives English.
  UErrorCode status = U_ZERO_ERROR;
  icu::Locale locale = icu::Locale::forLanguageTag(current_locale_tag(), status);
  return U_FAILURE(status) ? icu::Locale::getEnglish() : locale;
}

icu::UnicodeString to_icu(const QString& text) {
  // Both sides hold UTF-16, so only the pointer type changes; the length is in code units, not
  // characters.
  return icu::UnicodeString(reinterpret_cast<const char16_t*>(text.utf16()), static_cast<int32_t>(text.size()));
}

QString from_icu(const icu::UnicodeString& text) {
  // The buffer is not necessarily null-terminated, so the length goes with it. QString copies the
  // units, and the ICU string may go afterwards.
  return QString(reinterpret_cast<const QChar*>(text.getBuffer()), text.length());
}

// Counts each attempt to make a format, failed ones included, so a steady count over repeated
// calls shows that the kept ones are being reused.
int formats_made = 0;

// The formats of the locale last used on this thread, each made when first
// asked and all let go when the locale changes: making one loads the
// locale's data (a view writes a duration or a plural on every poll).
struct LocaleFormats {
  std::string tag;
  std::unique_ptr<icu::MeasureFormat> wide, narrow;
  std::unique_ptr<icu::PluralRules> plurals;
  std::unique_ptr<icu::ListFormatter> lists[3];
};

// Gives this thread's formats, emptied first if the locale tag differs from the one they were made
// for. Pointers taken from the old set dangle after such a change, so callers fetch a format anew
// for each text and do not store it.
LocaleFormats& formats() {
  thread_local LocaleFormats kept;
  std::string tag = current_locale_tag();
  if (tag != kept.tag) kept = LocaleFormats{std::move(tag), {}, {}, {}, {}};
  return kept;
}

// The format in `slot`, made by `make` when there is none (none again after
// a failure, so the caller falls back).
template <class Format, class Make>
Format* kept_format(std::unique_ptr<Format>& slot, Make make) {
  if (!slot) {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<Format> made(make(status));
    ++formats_made;
    // ICU may hand back an object along with a failure; it is dropped here, so a format that is
    // not null is one that was made without error. An empty slot is tried again at the next call.
    if (U_FAILURE(status)) made.reset();
    slot = std::move(made);
  }
  return slot.get();
}

// There are just two slots, and any width but the wide one shares the narrow slot: a third width
// would be given whichever format was made there first.
icu::MeasureFormat* measure_format(UMeasureFormatWidth width) {
  LocaleFormats& kept = formats();
  return kept_format(width == UMEASFMT_WIDTH_WIDE ? kept.wide : kept.narrow, [&](UErrorCode& status) {
    return new icu::MeasureFormat(current_locale(), width, status);
  });
}

}  // namespace

int locale_formats_made() { return formats_made; }

std::string current_locale_tag() {
  // A desktop with no language set (the C or POSIX locale) reads as US
  // English (moment_locale), so it gets words rather than ICU's root patterns.
  return moment_locale().name().replace(QLatin1Char('_'), QLatin1Char('-')).toStdString();
}

QString locale_list(const QStringList& items, ListStyle style) {
  // Nothing to join: one item comes back as it is, and an empty list gives an empty string.
  if (items.size() < 2) return items.value(0);
  const UListFormatterType type = style == ListStyle::Or ? ULISTFMT_TYPE_OR : ULISTFMT_TYPE_AND;
  const UListFormatterWidth width = style == ListStyle::NarrowAnd ? ULISTFMT_WIDTH_NARROW : ULISTFMT_WIDTH_WIDE;
  // The style doubles as the index into the three list slots, so its values must stay within 0 to
  // 2, and a new style needs a larger array.
  const icu::ListFormatter* formatter =
      kept_format(formats().lists[static_cast<int>(style)], [&](UErrorCode& status) {
        return icu::ListFormatter::createInstance(current_locale(), type, width, status);
      });
  if (!formatter) return items.join(QStringLiteral(", "));
  UErrorCode status = U_ZERO_ERROR;
  std::vector<icu::UnicodeString> parts;
  parts.reserve(static_cast<std::size_t>(items.size()));
  for (const QString& item : items) parts.push_back(to_icu(item));
  icu::UnicodeString out;
  formatter->format(parts.data(), static_cast<int32_t>(parts.size()), out, status);
  if (U_FAILURE(status)) return items.join(QStringLiteral(", "));
  return from_icu(out);
}

QString wide_duration(double seconds) {
  // NaN, infinity and negative values count as zero. The cap of 9.0e15 keeps the conversion to an
  // integer in range, as converting a double too large for the type is undefined.
  const double rounded = std::isfinite(seconds) && seconds > 0 ? std::round(seconds) : 0.0;
  const auto whole = static_cast<long long>(std::min(rounded, 9.0e15));
  // Hours are the largest unit here and are not wrapped into days: 3725 seconds gives 1 hour, 2
  // minutes and 5 seconds, and 90000 gives 25 hours.
  const long long hours = whole / 3600;
  const long long minutes = whole / 60 % 60;
  const long long secs = whole % 60;

  const icu::MeasureFormat* format = measure_format(UMEASFMT_WIDTH_WIDE);
  if (!format) return QString::number(whole) + QStringLiteral(" s");
  UErrorCode status = U_ZERO_ERROR;
  std::vector<icu::Measure> measures;
  // The measure takes ownership of the unit it is given, so the units made by the calls below are
  // not deleted here.
  auto add = [&](long long value, icu::MeasureUnit* unit) {
    measures.emplace_back(icu::Formattable(static_cast<int64_t>(value)), unit, status);
  };
  if (hours > 0) add(hours, icu::MeasureUnit::createHour(status));
  if (minutes > 0) add(minutes, icu::MeasureUnit::createMinute(status));
  // Seconds are left out when zero unless nothing else was added, so 3600 is one hour alone and 0
  // still reads as zero seconds.
  if (secs > 0 || measures.empty()) add(secs, icu::MeasureUnit::createSecond(status));
  icu::UnicodeString out;
  icu::FieldPosition position(icu::FieldPosition::DONT_CARE);
  format->formatMeasures(measures.data(), static_cast<int32_t>(measures.size()), out, position, status);
  if (U_FAILURE(status)) return QString::number(whole) + QStringLiteral(" s");
  return from_icu(out);
}

QString short_duration(double seconds) {
  const double rounded = std::isfinite(seconds) && seconds > 0 ? std::round(seconds) : 0.0;
  const auto whole = static_cast<long long>(std::min(rounded, 9.0e15));
  const long long parts[] = {whole / 86400, whole / 3600 % 24, whole / 60 % 60, whole % 60};

  const icu::MeasureFormat* format = measure_format(UMEASFMT_WIDTH_NARROW);
  if (!format) return QString::number(whole) + QStringLiteral("s");
  UErrorCode status = U_ZERO_ERROR;
  std::vector<icu::Measure> measures;
  // Keeps the first two units that are not zero and drops the rest without rounding: 7199 seconds
  // gives 1 hour and 59 minutes. The two need not be neighbours, as 86405 gives 1 day and 5
  // seconds.
  for (int index = 0; index < 4 && measures.size() < 2; ++index) {
    if (parts[index] == 0) continue;
    icu::MeasureUnit* unit = index == 0   ? icu::MeasureUnit::createDay(status)
                             : index == 1 ? icu::MeasureUnit::createHour(status)
                             : index == 2 ? icu::MeasureUnit::createMinute(status)
                                          : icu::MeasureUnit::createSecond(status);
    measures.emplace_back(icu::Formattable(static_cast<int64_t>(parts[index])), unit, status);
  }
  if (measures.empty())
    measures.emplace_back(icu::Formattable(static_cast<int64_t>(0)), icu::MeasureUnit::createSecond(status), status);
  icu::UnicodeString out;
  icu::FieldPosition position(icu::FieldPosition::DONT_CARE);
  format->formatMeasures(measures.data(), static_cast<int32_t>(measures.size()), out, position, status);
  if (U_FAILURE(status)) return QString::number(whole) + QStringLiteral("s");
  return from_icu(out);
}

// The locale's rule decides, not the number itself: Russian puts 21 under "one", and French puts 0
// there. Every other category, such as "few" or "many", takes the `other` text.
QString inflected(long long count, const QString& one, const QString& other) {
  const icu::PluralRules* rules = kept_format(formats().plurals, [](UErrorCode& status) {
    return icu::PluralRules::forLocale(current_locale(), status);
  });
  if (!rules) return count == 1 ? one : other;
  const icu::UnicodeString keyword = rules->select(static_cast<double>(count));
  return keyword == icu::UnicodeString(u"one") ? one : other;
}

QString byte_count(long long bytes) {
  const QLocale locale;
  if (bytes <= 0) return QCoreApplication::translate("Formats", "Zero KB");
  if (bytes < 1000)
    return bytes == 1 ? QCoreApplication::translate("Formats", "1 byte")
                      : QCoreApplication::translate("Formats", "%1 bytes").arg(bytes);
  if (bytes < 1000 * 1000) {
    // Rounding can reach 1000 KB, which is left to the megabytes below: 999499 bytes is 999 KB,
    // while 999600 goes on and reads as 1.0 MB.
    const auto kilobytes = static_cast<long long>(std::llround(static_cast<double>(bytes) / 1000.0));
    if (kilobytes < 1000) return QCoreApplication::translate("Formats", "%1 KB").arg(kilobytes);
  }
  static const char* const units[] = {"MB", "GB", "TB", "PB", "EB"};
  double value = static_cast<double>(bytes) / 1.0e6;
  int unit = 0;
  // Tests the value as it will be shown, to one decimal, so that 999.96 MB moves up to 1.0 GB and
  // does not read as 1000.0 MB. The limit of 4 is the last index of the units.
  while (std::round(value * 10.0) / 10.0 >= 1000.0 && unit < 4) {
    value /= 1000.0;
    ++unit;
  }
  return QStringLiteral("%1 %2").arg(locale.toString(value, 'f', 1), QLatin1String(units[unit]));
}

}  // namespace veltrix::ui
