/*
 * Turns the sweep sheet's personality list into text for one mode and into the picked modes that
 * would not fit at the unit's address. Both cope with a list that has not arrived.
 */
#include "veltrix/appmodel/states/sweep_state.hpp"

#include <QtCore/QCoreApplication>
#include <algorithm>

namespace veltrix::appmodel {

std::string SweepState::describe(int number) const {
  if (personalities)
    for (const auto& choice : personalities->choices)
      if (choice.number == number) {
        std::string text = std::to_string(number);
        if (choice.description && !choice.description->empty()) text += " " + *choice.description;
        return text;
      }
  return QCoreApplication::translate("AppModel", "Personality %1").arg(number).toStdString();
}

std::vector<std::uint8_t> SweepState::past_the_end() const {
  std::vector<std::uint8_t> out;
  if (!personalities) return out;
  // The last slot is address + footprint - 1: at 505, 8 slots end at 512 and fit, while 9 end at
  // 513 and are listed. Unknown footprints are skipped.
  for (const auto& choice : personalities->choices)
    if (picked.contains(choice.number) && choice.footprint &&
        int{address} + int{*choice.footprint} - 1 > 512)
      out.push_back(choice.number);
  std::sort(out.begin(), out.end());
  return out;
}

}  // namespace veltrix::appmodel
