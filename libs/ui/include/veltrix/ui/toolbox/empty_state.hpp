#pragma once
// EmptyState: a centred panel that says why there is nothing to show: a
// symbol, a title, an optional description and optional buttons. Used by
// the detail placeholder, the unit pane's states and the empty fixture list.

#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QWidget>

#include "veltrix/ui/toolbox/symbol_icon.hpp"

class QHBoxLayout;

namespace veltrix::ui {

class EmptyState final : public QWidget {
  Q_OBJECT

 public:
  EmptyState(const QString& symbol, const QString& title, const QString& description, QWidget* parent = nullptr);

  void set_texts(const QString& title, const QString& description);
  QString title() const { return title_->text(); }
  QString description() const { return description_->text(); }
  SymbolImage* image() const { return image_; }
  // A button under the description, in the order added.
  QPushButton* add_button(const QString& title, const QString& object_name);

 private:
  SymbolImage* image_;
  QLabel* title_;
  QLabel* description_;
  QHBoxLayout* buttons_;
};

}  // namespace veltrix::ui
