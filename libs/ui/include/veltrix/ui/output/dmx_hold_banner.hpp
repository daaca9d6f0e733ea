#pragma once
// DmxHoldBanner: the strip the unit pane shows, with a divider below it,
// while DMX output is held on the line: what the hold keeps up (the
// engine's summary, the held levels in short, its notes) on a faint orange
// ground, "Adjust…" to reopen the held unit's levels (only while that unit
// is still listed) and "Release" to end the output. Hidden while nothing is
// held. It keeps nothing: it follows the model's hold. GUI thread.

#include <QtWidgets/QWidget>


class QLabel;
class QPushButton;
class QVBoxLayout;

namespace veltrix::appmodel {
class CoreFacts;
class OutputModel;
}  // namespace veltrix::appmodel

namespace veltrix::ui {

class DmxHoldBanner final : public QWidget {
  Q_OBJECT

 public:
  DmxHoldBanner(const appmodel::CoreFacts& facts, appmodel::OutputModel& output, QWidget* parent = nullptr);

  QLabel* summary() const { return summary_; }
  QLabel* levels() const { return levels_; }
  QPushButton* adjust() const { return adjust_; }
  QPushButton* release() const { return release_; }
  // The notes shown under the levels, in order.
  QList<QLabel*> notes() const;

 private:
  void refresh();

  const appmodel::CoreFacts& facts_;
  appmodel::OutputModel& output_;
  QWidget* strip_;
  QLabel* summary_;
  QLabel* levels_;
  QVBoxLayout* notes_;
  QPushButton* adjust_;
  QPushButton* release_;
};

}  // namespace veltrix::ui
