#pragma once
// Config edit rules: what the address and mode sheet decides without drawing
// anything: the hint under the address field and its colour, when
// "Continue…" may be pressed, the rows of the confirmation, and whether the
// results say that the address was left alone. The range check itself is
// the sheet state's (ConfigEdit::parsed_address and last_address).
//
//   address_hint(edit).text   // "12 channels: a start address of 1–501 ends on or before 512."
//   can_continue(edit)        // a valid address, and something changes

#include <optional>
#include <vector>

#include <QtCore/QString>

#include "veltrix/appmodel/states/config_edit.hpp"

namespace veltrix::ui {

// The hint under the address field: in the fault colour when the typed
// address is refused.
struct AddressHint {
  QString text;
  bool fault = false;
  friend bool operator==(const AddressHint&, const AddressHint&) = default;
};

AddressHint address_hint(const appmodel::ConfigEdit& edit);

// The typed address is valid and differs from the unit's.
bool address_changes(const appmodel::ConfigEdit& edit);
// The chosen personality differs from the unit's.
bool personality_changes(const appmodel::ConfigEdit& edit);
// "Continue…" (and Return in the address field): a valid address and at least one change.
bool can_continue(const appmodel::ConfigEdit& edit);

// One row of the confirmation: its label, the value now and the value asked for.
struct ConfirmRow {
  QString label;
  QString old_value;
  QString new_value;
  friend bool operator==(const ConfirmRow&, const ConfirmRow&) = default;
};

// "Personality" when it changes, then "DMX address" when it changes.
std::vector<ConfirmRow> confirm_rows(const appmodel::ConfigEdit& edit);
// The row's value as rich text: "{old}  →  {new}" with the new value in
// bold, both values escaped, the spaces kept as typed.
QString confirm_value_html(const ConfirmRow& row);
// The row's value as plain text, as read aloud.
QString confirm_value_text(const ConfirmRow& row);

// The results hold one report, of the personality, that did not take,
// while an address change was asked for: the address was never sent.
bool address_left_alone(const appmodel::ConfigEdit& edit);

}  // namespace veltrix::ui
