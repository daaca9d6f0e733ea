// ChannelMap: the title, the row labels and the grid of one map.

#include "veltrix/ui/plan/channel_map.hpp"

#include <QtWidgets/QBoxLayout>
#include <QtGui/QFontMetrics>
#include <QtWidgets/QLabel>
#include <algorithm>
#include <cmath>

#include "veltrix/ui/toolbox/sheet_formats.hpp"
#include "veltrix/ui/toolbox/text_size.hpp"
#include "veltrix/ui/toolbox/text_size_root.hpp"
#include "veltrix/ui/toolbox/view_parts.hpp"

namespace veltrix::ui {

// Lays out one channel map, a title over a column of row labels beside the canvas that draws the
// cells, and keeps labels and cells at one pitch. Units, hover and selection pass straight through
// show_units to the canvas. The pitch comes from the text scale and the width limit: pitch_within
// picks it and apply_pitch hands it to labels and canvas together. width_at and size_at only
// measure, so an owner can compare pitches before setting one through set_most_width.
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
  QList<QLabel*> row_labels;
  for (int row = 0; row < kMapRows; ++row) {
    // A row holds 32 addresses and is labelled with its first: row 0 gives 1, row 1 gives 33, row
    // 15 gives 481.
    auto* label = new QLabel(address3(row * 32 + 1), this);
    label->setObjectName(QStringLiteral("mapRowLabel"));
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    use_secondary_text(label);
    labels->addWidget(label);
    row_labels << label;
  }
  row_labels_ = row_labels;
  first_label_ = row_labels.back();  // "481": as wide as any
  labels->addStretch(1);
  grid->addLayout(labels);
  canvas_ = new MapCanvas(plan, output, undo, this);
  grid->addWidget(canvas_, 0, Qt::AlignTop);
  // The labels and the grid as much larger as the text, within the map's room.
  follow_text_scale(this, [this](double) { apply_pitch(); });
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

void ChannelMap::set_most_width(int width) {
  if (width == most_) return;
  most_ = width;
  apply_pitch();
}

QFont ChannelMap::label_font(int pitch) const {
  QFont digits = font();
  digits.setStyleHint(QFont::Monospace);
  digits.setPixelSize(static_cast<int>(std::lround(9 * map_zoom(pitch))));
  return digits;
}

int ChannelMap::width_at(int pitch) const {
  // The labels' width at the pitch beside 32 cells of it.
  return QFontMetrics(label_font(pitch)).horizontalAdvance(first_label_->text()) + 8 + 32 * pitch;
}

QSize ChannelMap::size_at(int pitch) const {
  // Sixteen rows of pitch - 1 with 15 gaps of 1 between them: at pitch 20 that is 304 + 15 = 319,
  // or 16 * 20 - 1. The canvas's own zoomed height wins where it is larger.
  const int grid = std::max(16 * pitch - 1, static_cast<int>(std::ceil(kMapHeight * map_zoom(pitch))));
  return {std::max(title_->sizeHint().width(), width_at(pitch)), title_->sizeHint().height() + 4 + grid};
}

// Starts from the pitch the text size asks for and steps down until the map fits. It stops at
// kMapPitch even if that is still too wide, so a caller with a hard limit must measure the result.
// A width of 0 or less means no limit.
int ChannelMap::pitch_within(int width) const {
  int pitch = map_pitch(text_ratio(text_scale_of(this)));
  if (width > 0)
    while (pitch > kMapPitch && width_at(pitch) > width) --pitch;
  return pitch;
}

void ChannelMap::apply_pitch() {
  const int pitch = pitch_within(most_);
  const QFont shown = label_font(pitch);
  for (QLabel* label : row_labels_) {
    label->setFont(shown);
    // One less than the pitch, because the label column adds a spacing of 1; together they keep a
    // label level with its row of cells.
    label->setFixedHeight(pitch - 1);
  }
  canvas_->set_pitch(pitch);
}

// Measures the map as it now stands, at the pitch last applied, unlike width_at, which answers for
// a pitch not yet in use.
int ChannelMap::whole_width() const {
  const int labels = first_label_->sizeHint().width();
  return std::max(title_->sizeHint().width(), labels + 4 + canvas_->width());
}

}  // namespace veltrix::ui
