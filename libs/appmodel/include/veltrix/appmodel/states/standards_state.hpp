#pragma once
// StandardsState: the filed standards sheet: the settings templates stored
// in the captures folder's templates folder, each what every unit of one
// model and firmware should be set to, and the one the sheet asks about
// forgetting. A fresh `id` each time the sheet opens. The model holds it as
// an optional field, present while the sheet is open.

#include <QtCore/QUuid>
#include <optional>
#include <string>
#include <vector>

#include "veltrix/tasks/template/saved_template.hpp"

namespace veltrix::appmodel {

struct StandardsState {
  QUuid id;
  std::optional<std::string> dir;  // the captures folder; none until read or when there is none
  std::vector<tasks::template_::SavedTemplate> filed;  // in the engine's order
  bool loading = true;
  // the standard "Forget this standard?" is asked about; cleared when its deletion starts
  std::optional<tasks::template_::SavedTemplate> deleting;

  // The folder of the first filed standard, else `dir`; none when neither is known.
  std::optional<std::string> folder() const;

  friend bool operator==(const StandardsState&, const StandardsState&) = default;
};

}  // namespace veltrix::appmodel
