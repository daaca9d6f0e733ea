#pragma once
// RigFilterBar: the bar above the sidebar list while a rig is connected:
// the filter field ("Name, label, UID or address") and the "Problems only"
// checkbox. Every keystroke and tick is announced at once; the values
// belong to the main window, which keeps them while it lives. GUI thread.

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QWidget>

#include "veltrix/ui/mainwindow/rig_sidebar_rules.hpp"

namespace veltrix::ui {

class RigFilterBar final : public QWidget {
  Q_OBJECT

 public:
  explicit RigFilterBar(QWidget* parent = nullptr);

  QLineEdit* field() const { return field_; }
  QCheckBox* problems_only() const { return problems_only_; }
  // The filter as the sidebar applies it.
  RigFilter filter() const;

 Q_SIGNALS:
  void filter_changed();

 private:
  QLineEdit* field_;
  QCheckBox* problems_only_;
};

}  // namespace veltrix::ui
