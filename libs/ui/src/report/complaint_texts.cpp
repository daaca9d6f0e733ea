// The picker's label and where evidence was found.

#include "veltrix/ui/report/complaint_texts.hpp"

#include <unicode/listformatter.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QStringList>
#include <algorithm>
#include <memory>

#include "report_text.hpp"
#include "veltrix/appmodel/knowledge/knowledge_model.hpp"
#include "veltrix/client/format/icu_locale.hpp"

namespace veltrix::ui {
namespace {

using report_text::tr;

using findings::symptom::Section;

// Joins the names as the locale writes an "and" list, so three names in English read "A, B, and C"
// or alike. If ICU cannot make the formatter or format with it, the names are joined with plain
// commas, so the caller gets a readable label either way.
QString and_list(const QStringList& names, std::string_view locale) {
  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<icu::ListFormatter> format(icu::ListFormatter::createInstance(
      client::icu_locale(locale), ULISTFMT_TYPE_AND, ULISTFMT_WIDTH_WIDE, status));
  // Both are checked before the formatter is used: ICU reports failure through status, and a null
  // formatter must not be dereferenced.
  if (U_FAILURE(status) || !format) return names.join(QStringLiteral(", "));
  std::vector<icu::UnicodeString> items;
  for (const QString& name : names)
    items.push_back(icu::UnicodeString::fromUTF8(name.toStdString()));
  icu::UnicodeString joined;
  format->format(items.data(), static_cast<int32_t>(items.size()), joined, status);
  if (U_FAILURE(status)) return names.join(QStringLiteral(", "));
  std::string out;
  return QString::fromStdString(joined.toUTF8String(out));
}

QString section_name(Section section) {
  switch (section) {
    case Section::Config:
      return tr("DMX configuration");
    case Section::State:
      return tr("Device state");
    case Section::SelfTest:
      return tr("Self-test");
    case Section::Status:
      return tr("Status messages");
    case Section::Sensors:
      return tr("Sensors");
    case Section::Line:
      return tr("The line");
  }
  // Reached only with a value outside the cases above; where_text() then has an empty name.
  return {};
}

}  // namespace

// The names follow the order of options, not the order of choosing. A chosen symptom that options
// does not hold is left out, so the prompt can appear although chosen is not empty.
QString complaint_names(const std::vector<session::SymptomName>& options,
                        const std::vector<findings::symptom::Symptom>& chosen,
                        std::string_view locale) {
  QStringList names;
  for (const auto& option : options)
    if (std::find(chosen.begin(), chosen.end(), option.symptom) != chosen.end())
      names << QString::fromStdString(option.name.text());
  if (names.isEmpty()) return tr("Nothing noted. Choose what the customer says…");
  return and_list(names, locale);
}

QString where_text(const findings::symptom::Evidence& evidence) {
  const QString name = section_name(evidence.section);
  // Without a sub-device the section name stands alone; with sub-device 2 and the sensors section
  // the text is "Module 2 · Sensors".
  if (!evidence.sub_device) return name;
  return tr("Module %1 · %2").arg(QString::number(*evidence.sub_device), name);
}

}  // namespace veltrix::ui
