// A parameter's metadata cell and its popover.

#include "veltrix/ui/report/metadata_button.hpp"

#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QVBoxLayout>

#include "veltrix/ui/report/metadata_summary.hpp"
#include "veltrix/ui/report/parameter_cells.hpp"
#include "veltrix/ui/toolbox/link_button.hpp"
#include "veltrix/ui/toolbox/plain_label.hpp"

namespace veltrix::ui {

// Shows a parameter's metadata as a button, a plain version text or nothing, and opens a scrolling
// popover from the button. The popover is built on the first click and then reused, with the
// readable summary above the JSON text. Its hidden signal brings the button's showing_ flag back
// in step however the popover was closed, and toggle relies on that flag to choose between opening
// and closing.
MetadataPopover::MetadataPopover(const findings::snapshot::ParamInfo& param, QWidget* parent)
    : QFrame(parent, Qt::Popup) {
  setObjectName(QStringLiteral("metadataPopover"));
  setFrameShape(QFrame::StyledPanel);
  // A press on the cell's button while open only closes it.
  setAttribute(Qt::WA_NoMouseReplay);
  auto* frame_column = new QVBoxLayout(this);
  frame_column->setContentsMargins(0, 0, 0, 0);
  auto* scroll = new QScrollArea(this);
  scroll->setObjectName(QStringLiteral("metadataScroll"));
  // The content follows the viewport's width and height, and scroll bars come in only when its
  // minimum size is larger than the viewport.
  scroll->setWidgetResizable(true);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  scroll->setMinimumSize(kLeast);
  auto* content = new QWidget(scroll);
  auto* column = new QVBoxLayout(content);
  column->setContentsMargins(12, 12, 12, 12);
  column->setSpacing(10);
  // The summary and its dividing line come as a pair, so without parsed metadata the JSON text
  // starts at the top.
  if (param.metadata) {
    column->addWidget(new MetadataSummary(*param.metadata, content));
    auto* line = new QFrame(content);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    column->addWidget(line);
  }
  QLabel* document =
      plain_label(QString::fromStdString(param.metadata_json.value_or(std::string())),
                  ScaledFont{TextStyle::Body, std::nullopt, true}, content);
  document->setObjectName(QStringLiteral("metadataJson"));
  document->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  column->addWidget(document);
  column->addStretch(1);
  scroll->setWidget(content);
  frame_column->addWidget(scroll);
  // The size is set before the first show because toggle needs the height to place the popover.
  resize(kFirst);
}

void MetadataPopover::hideEvent(QHideEvent* event) {
  QFrame::hideEvent(event);
  // A Qt popup also closes itself on a press outside it or on Escape, without going through
  // toggle; the hide event catches those cases too.
  Q_EMIT hidden();
}

MetadataButton::MetadataButton(findings::snapshot::ParamInfo param, QWidget* parent)
    : QWidget(parent), param_(std::move(param)) {
  setObjectName(QStringLiteral("metadataCell"));
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(4, 0, 4, 0);
  const MetadataForm form = metadata_form(param_);
  // Only this form creates button_ and connects toggle, so toggle can use button_ without a check.
  // With neither form the cell holds just the stretch.
  if (form.kind == MetadataForm::Button) {
    button_ = link_button(form.title, this, ScaledFont{TextStyle::Body});
    button_->setObjectName(QStringLiteral("metadataButton"));
    connect(button_, &QPushButton::clicked, this, &MetadataButton::toggle);
    row->addWidget(button_, 0, Qt::AlignLeading | Qt::AlignVCenter);
  } else if (form.kind == MetadataForm::Text) {
    auto* version = new QLabel(form.title, this);
    version->setTextFormat(Qt::PlainText);
    scale_font(version, ScaledFont{TextStyle::Body});
    use_secondary_text(version);
    version->setObjectName(QStringLiteral("metadataVersion"));
    row->addWidget(version, 0, Qt::AlignLeading | Qt::AlignVCenter);
  }
  row->addStretch(1);
}

void MetadataButton::toggle() {
  if (showing_) {
    popover_->hide();
    return;
  }
  if (!popover_) {
    // The popover is a child of this cell, which deletes it; it copies what it needs from param_
    // into its labels when built.
    popover_ = new MetadataPopover(param_, this);
    connect(popover_, &MetadataPopover::hidden, this, [this] { showing_ = false; });
  }
  // The popover hangs from the button's trailing edge.
  const QPoint anchor = button_->mapToGlobal(QPoint(button_->width(), button_->height() / 2));
  // The popover is centred on the button's middle: a button 80 wide and 20 high at (200, 400)
  // gives the anchor (280, 410), and a popover 300 high then has its top at 260.
  popover_->move(anchor.x(), anchor.y() - popover_->height() / 2);
  showing_ = true;
  popover_->show();
}

}  // namespace veltrix::ui
