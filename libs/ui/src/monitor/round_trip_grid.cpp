/*
 * Builds a read-only table of reply times, one line per entry in the rows given to the
 * constructor, between a heading and a note on how to read the figures. The constructor does
 * everything once: it copies the values into labels and keeps no link to the rows, so new figures
 * need a new widget.
 */
#include "veltrix/ui/monitor/round_trip_grid.hpp"

#include <QtWidgets/QGridLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QVBoxLayout>
#include <cmath>

#include "veltrix/client/format/format.hpp"
#include "veltrix/ui/toolbox/locale_lists.hpp"
#include "veltrix/ui/toolbox/view_font.hpp"
#include "veltrix/ui/toolbox/view_parts.hpp"
#include "veltrix/ui/toolbox/wrapped_label.hpp"

namespace veltrix::ui {

// Rounds to tenths of a millisecond before formatting: 1234 us becomes 12 tenths and then 1.2,
// while anything under 50 us comes out as zero.
QString round_trip_ms(std::uint64_t us) {
  const double tenths = std::round(static_cast<double>(us) / 100.0);
  return RoundTripGrid::tr("%1 ms").arg(
      QString::fromStdString(client::Format::number(tenths / 10.0, current_locale_tag())));
}

RoundTripGrid::RoundTripGrid(const std::vector<RoundTripRow>& rows, QWidget* parent) : QWidget(parent) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(6);
  auto* heading = new QLabel(tr("Reply time"), this);
  scale_font(heading, ScaledFont{TextStyle::Headline});
  layout->addWidget(heading);

  auto* grid = new QGridLayout;
  grid->setHorizontalSpacing(16);
  grid->setVerticalSpacing(4);
  // Same order as the cells below; the two lists are matched by column index alone.
  const QStringList heads{QString(), tr("Min"), tr("Median"), tr("95%"), tr("Max"), tr("Replies")};
  for (int column = 0; column < heads.size(); ++column) {
    auto* head = new QLabel(heads[column], this);
    use_secondary_text(head);
    grid->addWidget(head, 0, column, column == 0 ? Qt::AlignLeft : Qt::AlignRight);
  }
  int row_index = 1;
  for (const RoundTripRow& row : rows) {
    const QStringList cells{row.label,
                            round_trip_ms(row.spread.min_us),
                            round_trip_ms(row.spread.p50_us),
                            round_trip_ms(row.spread.p95_us),
                            round_trip_ms(row.spread.max_us),
                            QString::number(row.spread.replies)};
    for (int column = 0; column < cells.size(); ++column) {
      auto* cell = new QLabel(cells[column], this);
      // Labels come from the caller, and QLabel would otherwise render text that looks like markup
      // as rich text.
      cell->setTextFormat(Qt::PlainText);
      scale_font(cell, ScaledFont{TextStyle::Body, std::nullopt, false, true});
      grid->addWidget(cell, row_index, column, column == 0 ? Qt::AlignLeft : Qt::AlignRight);
    }
    ++row_index;
  }
  // This is the empty column after the last filled one; it takes the spare width, so the figures
  // stay packed to the left.
  grid->setColumnStretch(heads.size(), 1);
  layout->addLayout(grid);

  // Its height remembered per width: the sheet's layout asks for it many times as it opens.
  auto* note = new WrappedLabel(
      tr("Measured through this interface, so the whole path is in it as well as the fixture: USB "
         "and the widget, or the network and a node. Compare it within the session and with this "
         "unit's earlier sessions, not with the 2 ms the RDM standard allows a fixture."),
      this);
  scale_font(note, ScaledFont{TextStyle::Callout});
  use_secondary_text(note);
  layout->addWidget(note);
}

}  // namespace veltrix::ui
