// The header's rule texts.

#include "veltrix/ui/report/header_texts.hpp"

#include <unicode/datefmt.h>
#include <unicode/timezone.h>

#include <QtCore/QCoreApplication>
#include <memory>

#include "report_text.hpp"
#include "veltrix/ui/toolbox/icu_locale.hpp"

namespace veltrix::ui {
namespace {

using report_text::tr;

}  // namespace

QString rdm_version(std::uint16_t protocol_version) {
  return QStringLiteral("%1.%2").arg(protocol_version >> 8).arg(protocol_version & 0xFF);
}

QString category_text(const findings::snapshot::DiagnosticSnapshot& snapshot) {
  if (!snapshot.extras.product_category.empty())
    return QString::fromStdString(snapshot.extras.product_category);
  return hex4(snapshot.identity.info.product_category.value);
}

QString identify_title(bool identifying) {
  return identifying ? tr("Stop Identify") : tr("Identify");
}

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

QString taken_text(std::uint64_t unix_ms, std::string_view locale, std::string_view zone) {
  std::unique_ptr<icu::DateFormat> format(icu::DateFormat::createDateTimeInstance(
      icu::DateFormat::kMedium, icu::DateFormat::kMedium, icu_locale(locale)));
  if (!format) return QString::number(unix_ms / 1000);
  if (!zone.empty())
    format->adoptTimeZone(
        icu::TimeZone::createTimeZone(icu::UnicodeString::fromUTF8(std::string(zone))));
  icu::UnicodeString text;
  format->format(static_cast<UDate>(unix_ms), text);
  std::string out;
  return QString::fromStdString(text.toUTF8String(out));
}

}  // namespace veltrix::ui
