// EmptyState: symbol, title, description and buttons, centred.

#include "veltrix/ui/toolbox/empty_state.hpp"

#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QVBoxLayout>

#include "veltrix/ui/toolbox/kept_label.hpp"
#include "veltrix/ui/toolbox/severity_palette.hpp"
#include "veltrix/ui/toolbox/view_font.hpp"
#include "veltrix/ui/toolbox/view_parts.hpp"
#include "veltrix/ui/toolbox/wrapped_label.hpp"

namespace veltrix::ui {

// Equal stretches at the top and the foot keep the block in the middle of the panel. The symbol is
// given a function of the palette, not a fixed colour.
EmptyState::EmptyState(const QString& symbol, const QString& title, const QString& description, QWidget* parent)
    : QWidget(parent) {
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(24, 24, 24, 24);
  column->addStretch(1);
  image_ = new SymbolImage(symbol, PaletteColour(secondary_text), 40, this);
  column->addWidget(image_, 0, Qt::AlignHCenter);
  title_ = new KeptLabel(title, this);
  title_->setObjectName(QStringLiteral("emptyTitle"));
  title_->setTextFormat(Qt::PlainText);
  scale_font(title_, ScaledFont{TextStyle::Title2, QFont::DemiBold});
  title_->setAlignment(Qt::AlignHCenter);
  column->addWidget(title_);
  description_ = new WrappedLabel(description, this);
  description_->setObjectName(QStringLiteral("emptyDescription"));
  description_->setTextFormat(Qt::PlainText);
  description_->setWordWrap(true);
  description_->setAlignment(Qt::AlignHCenter);
  use_secondary_text(description_);
  // A hidden widget takes no room in the layout, so an empty description leaves no gap.
  // set_texts() keeps the same rule when the texts change.
  description_->setVisible(!description.isEmpty());
  // Across the panel's width, so the wrapped lines take the height they need.
  column->addWidget(description_);
  buttons_ = new QHBoxLayout;
  // One stretch for each side: add_button() puts the buttons between the two, which keeps them
  // centred.
  buttons_->addStretch(1);
  buttons_->addStretch(1);
  column->addLayout(buttons_);
  column->addStretch(1);
}

void EmptyState::set_texts(const QString& title, const QString& description) {
  title_->setText(title);
  description_->setText(description);
  description_->setVisible(!description.isEmpty());
}

// Each button goes in just before the closing stretch, so buttons stand in the order they were
// added: the first at index 1 of 2 entries, the second at index 2 of 3. The button belongs to this
// widget, and the caller only borrows the pointer.
QPushButton* EmptyState::add_button(const QString& title, const QString& object_name) {
  auto* button = new QPushButton(title, this);
  button->setObjectName(object_name);
  buttons_->insertWidget(buttons_->count() - 1, button);
  return button;
}

}  // namespace veltrix::ui
