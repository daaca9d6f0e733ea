// Twin row text: the manufacturer's name and where else the unit is listed.

#include "veltrix/ui/rig/twin_row_text.hpp"

#include <QtCore/QCoreApplication>

#include "veltrix/appmodel/core_facts.hpp"

namespace veltrix::ui {

TwinRowText twin_row_text(const std::string& uid, std::optional<std::uint16_t> first) {
  // A unit known by its UID alone is titled by its manufacturer's name, else by the UID.
  appmodel::Fixture bare;
  bare.uid = uid;
  TwinRowText text{QString::fromStdString(bare.title()), QString::fromStdString(uid)};
  if (first) text.detail = QCoreApplication::translate("TwinRow", "%1 · also on universe %2").arg(text.detail).arg(*first);
  return text;
}

std::optional<std::uint16_t> first_universe(const appmodel::CoreFacts& facts, const std::string& uid) {
  for (const auto& unit : facts.fixtures())
    if (unit.uid == uid) return unit.universe;
  return std::nullopt;
}

}  // namespace veltrix::ui
