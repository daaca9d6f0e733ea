#pragma once
// ProfileSheet: the model file just read from a unit, to be saved as a
// models/ file or proposed to the public library: what was read, the
// personalities, what could not be read, the curator's warnings and why it
// cannot be published, and where it would go. A model file describes the
// model, never the unit: no UID, label or readings. Built from the model's
// capture on offer; "Cancel" closes it, "Export…" and "Propose…" call the
// model. GUI thread.

#include "veltrix/ui/toolbox/sheet_frame.hpp"

namespace veltrix::appmodel {
class LibraryModel;
}  // namespace veltrix::appmodel

namespace veltrix::ui {

class ProfileSheet final : public SheetFrame {
  Q_OBJECT

 public:
  explicit ProfileSheet(appmodel::LibraryModel& library, QWidget* parent = nullptr);
};

}  // namespace veltrix::ui
