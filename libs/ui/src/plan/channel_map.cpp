// ChannelMap: the title, the row labels and the grid of one map.

#include "veltrix/ui/plan/channel_map.hpp"

#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QLabel>

#include "veltrix/ui/toolbox/sheet_formats.hpp"
#include "veltrix/ui/toolbox/text_size_root.hpp"
#include "veltrix/ui/toolbox/view_parts.hpp"

namespace veltrix::ui {

ChannelMap::ChannelMap(appmodel::PlanModel& plan, const appmodel::OutputFacts& output, appmodel::PlanUndoSink* undo,
                       QWidget* parent)
    : QWidget(parent) {
  setObjectName(QStringLiteral("channelMap"));
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(4);
  title_ = new QLabel(this);
  title_->setObjectName(QStringLiteral("mapTitle"));
  title_->setTextFormat(Qt::PlainText);
  scale_font(title_, ScaledFont{TextStyle::Subheadline, QFont::DemiBold});
  column->addWidget(title_);

  auto* grid = new QHBoxLayout;
  grid->setSpacing(4);
  auto* labels = new QVBoxLayout;
  labels->setSpacing(1);
  labels->setContentsMargins(0, 0, 0, 0);
  QFont digits = font();
  digits.setPixelSize(9);
  digits.setStyleHint(QFont::Monospace);
  for (int row = 0; row < kMapRows; ++row) {
    auto* label = new QLabel(address3(row * 32 + 1), this);
    label->setObjectName(QStringLiteral("mapRowLabel"));
    label->setFont(digits);
    label->setFixedHeight(kMapCell);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    use_secondary_text(label);
    labels->addWidget(label);
  }
  labels->addStretch(1);
  grid->addLayout(labels);
  canvas_ = new MapCanvas(plan, output, undo, this);
  grid->addWidget(canvas_, 0, Qt::AlignTop);
  grid->addStretch(1);
  column->addLayout(grid);
  column->addStretch(1);
}

void ChannelMap::show_units(const QString& title, std::vector<MapUnit> units, std::optional<std::string> hovered,
                            std::optional<std::string> selected, bool editable) {
  title_->setText(title);
  canvas_->setAccessibleName(title);
  canvas_->show_units(std::move(units), std::move(hovered), std::move(selected), editable);
}

QString ChannelMap::title() const { return title_->text(); }

}  // namespace veltrix::ui
