#pragma once
// TextSizeCommands: the View menu's "Bigger" (Ctrl++), "Smaller" (Ctrl+-)
// and "Actual Size" (Ctrl+0). They move the setting "textScale" from its
// nearest step to the next or previous one, or back to 1.0, and are disabled
// where that changes nothing; the model stores it, and every window root
// follows the model's change. Their keys act in every window of the program
// (a sheet, a window of its own, a question) as in the main window: each
// window takes the three items as it shows. GUI thread.

#include <QtCore/QObject>

class QAction;

namespace veltrix::appmodel {
class CoreActions;
class CoreFacts;
}

namespace veltrix::ui {

class TextSizeCommands final : public QObject {
  Q_OBJECT

 public:
  TextSizeCommands(const appmodel::CoreFacts& facts, appmodel::CoreActions& actions,
                   QObject* parent = nullptr);
  ~TextSizeCommands() override;

  QAction* bigger() const { return bigger_; }
  QAction* smaller() const { return smaller_; }
  QAction* actual_size() const { return actual_; }
  // The scale as stored (1.0 when nothing or nonsense is stored); drawing uses usable_scale of it.
  double stored_scale() const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void store(double scale);
  void update_enabling();

  const appmodel::CoreFacts& facts_;
  appmodel::CoreActions& actions_;
  QAction* bigger_;
  QAction* smaller_;
  QAction* actual_;
};

}  // namespace veltrix::ui
