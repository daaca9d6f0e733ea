#pragma once
// FinishResultView: what finishing a repair did, as the finish sheet shows
// it: one line per counter reset, what recording the sensors reached,
// whether the closing report was saved and the note filed against it, what
// finishing failed to do (in the caution colour), and the rating the unit
// leaves the bench with beside its severity dot. Draws the report it is
// given and calls nothing. GUI thread.

#include <QtWidgets/QWidget>

#include "veltrix/findings/finish/finish_report.hpp"

namespace veltrix::ui {

class FinishResultView final : public QWidget {
  Q_OBJECT

 public:
  explicit FinishResultView(const findings::finish::FinishReport& report, QWidget* parent = nullptr);
};

}  // namespace veltrix::ui
