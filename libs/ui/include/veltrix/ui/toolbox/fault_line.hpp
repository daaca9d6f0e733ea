#pragma once
// FaultLine: a plain text beside the warning symbol
// ("exclamationmark.triangle.fill"), both in the palette's fault colour;
// the symbol a line of the text high at every text size, at the top of a
// text that wraps onto further lines. It shows and hides as one. GUI thread.
//
//   auto* silent = new FaultLine(tr("Fixture not responding"), parent);
//   silent->set_text(...);   silent->setVisible(...);

#include <QtWidgets/QWidget>

#include "veltrix/ui/toolbox/text_size.hpp"

class QLabel;

namespace veltrix::ui {

class SymbolImage;

class FaultLine final : public QWidget {
  Q_OBJECT

 public:
  explicit FaultLine(const QString& text, QWidget* parent = nullptr, ScaledFont font = ScaledFont{TextStyle::Body});

  void set_text(const QString& text);
  QString text() const;
  QLabel* label() const { return label_; }
  SymbolImage* mark() const { return mark_; }

 protected:
  void changeEvent(QEvent* event) override;

 private:
  void colour();

  QLabel* label_;
  SymbolImage* mark_;
};

}  // namespace veltrix::ui
