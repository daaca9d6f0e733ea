// The header's rule texts.

#include "veltrix/ui/report/header_texts.hpp"

#include <unicode/datefmt.h>
#include <unicode/timezone.h>

#include <QtCore/QCoreApplication>
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "report_text.hpp"
#include "veltrix/client/format/icu_locale.hpp"

namespace veltrix::ui {
namespace {

using report_text::tr;

}  // namespace

// Forms the texts the report header shows, from protocol numbers, snapshot fields and flags to the
// time the snapshot was taken. Most are direct choices with a fallback; only the time keeps state,
// a small per-thread store of ICU formats that taken_text reaches through taken_format.
QString rdm_version(std::uint16_t protocol_version) {
  // The high byte is the major number and the low byte the minor, both in decimal: 0x0100 gives
  // "1.0" and 0x010A gives "1.10".
  return QStringLiteral("%1.%2").arg(protocol_version >> 8).arg(protocol_version & 0xFF);
}

QString category_text(const findings::snapshot::DiagnosticSnapshot& snapshot) {
  if (!snapshot.extras.product_category.empty())
    return QString::fromStdString(snapshot.extras.product_category);
  // Without a category name the numeric code is shown in hex, so the text still tells categories
  // apart.
  return hex4(snapshot.identity.info.product_category.value);
}

QString identify_title(bool identifying) {
  return identifying ? tr("Stop Identify") : tr("Identify");
}

// The flag sent is the opposite of the usual one on an inverted model, so the help names what
// really goes out: stopping sends off normally, but on when inverted.
QString identify_help(bool inverted_identify, bool identifying) {
  if (!inverted_identify)
    return identifying ? tr("Tell the fixture to stop identifying (IDENTIFY_DEVICE off)")
                       : tr("Make the fixture identify itself (IDENTIFY_DEVICE on)");
  return identifying ? tr("Quiet the fixture. This model inverts the flag, so IDENTIFY_DEVICE on "
                          "is what goes out.")
                     : tr("Make the fixture show itself. This model inverts the flag, so "
                          "IDENTIFY_DEVICE off is what goes out.");
}

QString quirk_model(const knowledge::quirks::QuirkReport& quirks) {
  if (quirks.model) return QString::fromStdString(*quirks.model);
  if (quirks.file) return QString::fromStdString(*quirks.file);
  return tr("this model");
}

namespace {

// Building an ICU date format costs about a millisecond, and the header asks
// for its time on every draw: one format per locale and zone is made once
// and kept (GUI thread only, as the views are). With no zone given, the
// format follows the default zone should that change.
icu::DateFormat* taken_format(std::string_view locale, std::string_view zone) {
  struct Made {
    std::string locale;
    std::string zone;
    std::unique_ptr<icu::DateFormat> format;
  };
  thread_local std::vector<Made> made;
  auto found = std::find_if(made.begin(), made.end(),
                            [&](const Made& each) { return each.locale == locale && each.zone == zone; });
  if (found == made.end()) {
    std::unique_ptr<icu::DateFormat> format(icu::DateFormat::createDateTimeInstance(
        icu::DateFormat::kMedium, icu::DateFormat::kMedium, client::icu_locale(locale)));
    if (!format) return nullptr;
    // The format takes ownership of the zone passed to adoptTimeZone, so it must not be deleted
    // here.
    if (!zone.empty())
      format->adoptTimeZone(icu::TimeZone::createTimeZone(icu::UnicodeString::fromUTF8(std::string(zone))));
    // The store holds at most eight formats: a ninth pair of locale and zone empties it and starts
    // again. That also frees the formats handed out before, so a returned pointer is good only
    // until the next call.
    if (made.size() >= 8) made.clear();
    made.push_back({std::string(locale), std::string(zone), std::move(format)});
    found = made.end() - 1;
  } else if (zone.empty()) {
    // An entry with an empty zone was made with the default zone of that moment, so it is compared
    // with the current default on each reuse and moved over if they differ.
    const std::unique_ptr<icu::TimeZone> now(icu::TimeZone::createDefault());
    if (*now != found->format->getTimeZone()) found->format->setTimeZone(*now);
  }
  return found->format.get();
}

}  // namespace

QString taken_text(std::uint64_t unix_ms, std::string_view locale, std::string_view zone) {
  const icu::DateFormat* format = taken_format(locale, zone);
  // If ICU can't make a format, the time falls back to whole Unix seconds: 1500 ms shows as "1".
  if (!format) return QString::number(unix_ms / 1000);
  icu::UnicodeString text;
  // ICU's UDate counts milliseconds since the Unix epoch as a double, so the value needs no
  // scaling.
  format->format(static_cast<UDate>(unix_ms), text);
  std::string out;
  return QString::fromStdString(text.toUTF8String(out));
}

}  // namespace veltrix::ui
