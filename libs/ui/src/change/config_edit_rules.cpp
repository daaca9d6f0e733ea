// Config edit rules: the hint, Continue…, the confirmation rows and the results' note.

#include "veltrix/ui/change/config_edit_rules.hpp"

#include <QtCore/QCoreApplication>

#include "veltrix/client/changes/edit_report.hpp"
#include "veltrix/ui/toolbox/locale_lists.hpp"

namespace veltrix::ui {
namespace {

QString config_text(const char* source) { return QCoreApplication::translate("ConfigEditSheet", source); }

}  // namespace

AddressHint address_hint(const appmodel::ConfigEdit& edit) {
  // Both numbers come from the edit as it now stands, so the range follows the chosen personality.
  // Ten channels, for example, can start no later than 503, since 503 to 512 is ten addresses.
  const std::int64_t footprint = edit.new_footprint();
  const std::int64_t last = edit.last_address();
  // The count is filled in here, so no place marker is left in this text when the chained arg()
  // calls below insert it and go on to %2.
  const QString channels = inflected(footprint, config_text("%1 channel"), config_text("%1 channels")).arg(footprint);
  // A footprint past 512 fits nowhere: there is no range to offer.
  if (last < 1)
    return {config_text("Not an address this unit can take: its %1 do not fit in one universe.").arg(channels), true};
  if (edit.parsed_address())
    return {config_text("%1: a start address of 1–%2 ends on or before 512.").arg(channels).arg(last), false};
  return {config_text("Not an address this unit can take: its %1 need a start address of 1–%2.").arg(channels).arg(last),
          true};
}

bool address_changes(const appmodel::ConfigEdit& edit) {
  const auto parsed = edit.parsed_address();
  // Text that does not parse counts as no change, so a true result also promises that
  // parsed_address() holds a value.
  return parsed && *parsed != edit.address;
}

bool personality_changes(const appmodel::ConfigEdit& edit) { return edit.new_personality != edit.personality; }

bool can_continue(const appmodel::ConfigEdit& edit) {
  // A valid address is required even when only the personality changes.
  return edit.parsed_address() && (address_changes(edit) || personality_changes(edit));
}

std::vector<ConfirmRow> confirm_rows(const appmodel::ConfigEdit& edit) {
  std::vector<ConfirmRow> rows;
  if (personality_changes(edit))
    rows.push_back({config_text("Personality"), QString::fromStdString(edit.describe(edit.personality)),
                    QString::fromStdString(edit.describe(edit.new_personality))});
  // address_changes() has already established that the address parses, which is what allows the
  // dereference in this row.
  if (address_changes(edit))
    rows.push_back({config_text("DMX address"), QString::number(edit.address), QString::number(*edit.parsed_address())});
  return rows;
}

QString confirm_value_html(const ConfirmRow& row) {
  // Both values are escaped because the label renders HTML: a "<" in a personality's description
  // would otherwise start a tag. pre-wrap keeps the double spaces around the arrow, which HTML
  // would collapse.
  return QStringLiteral("<span style=\"white-space: pre-wrap\">%1  →  <b>%2</b></span>")
      .arg(row.old_value.toHtmlEscaped(), row.new_value.toHtmlEscaped());
}

// The same change without markup, used as the accessible name; keep its wording in step with
// confirm_value_html.
QString confirm_value_text(const ConfirmRow& row) { return row.old_value + QStringLiteral("  →  ") + row.new_value; }

bool address_left_alone(const appmodel::ConfigEdit& edit) {
  // Example: both settings were to change, and the only result is a personality that did not take.
  // There is no report for the address then, so the sheet says it was left. A second result makes
  // this false.
  return address_changes(edit) && edit.results.size() == 1 &&
         edit.results.front().setting == tasks::edit::EditSetting::Personality &&
         !client::took(edit.results.front());
}

}  // namespace veltrix::ui
