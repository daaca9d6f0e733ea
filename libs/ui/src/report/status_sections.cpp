// The status, queued and sub-device sections' bodies.

#include "veltrix/ui/report/status_sections.hpp"

#include <QtCore/QCoreApplication>
#include <QtGui/QFontMetrics>
#include <QtWidgets/QHBoxLayout>
#include <algorithm>
#include <cmath>
#include <vector>

#include "report_text.hpp"
#include "veltrix/client/records/queued_entry.hpp"
#include "veltrix/client/records/status_entry.hpp"
#include "veltrix/ui/report/config_section.hpp"
#include "veltrix/ui/report/finding_row.hpp"
#include "veltrix/ui/report/sensor_table.hpp"
#include "veltrix/ui/report/status_texts.hpp"
#include "veltrix/ui/toolbox/plain_label.hpp"
#include "veltrix/ui/toolbox/severity_dot.hpp"
#include "veltrix/ui/toolbox/text_size_root.hpp"

namespace veltrix::ui {
namespace {

using report_text::qs;

// Takes a size beside the body at 1.0 and rounds it to the nearest whole: 40 at a text ratio of
// 1.5 is 60.
int status_scaled(int points, double scale) {
  return static_cast<int>(std::lround(points * text_ratio(scale)));
}

QHBoxLayout* status_row_of(QWidget* row, int spacing) {
  auto* items = new QHBoxLayout(row);
  // Without the layout's default margins, the rows' first columns start at the same edge and line
  // up.
  items->setContentsMargins(0, 0, 0, 0);
  items->setSpacing(spacing);
  return items;
}

// A label in a box of fixed width, aligned leading.
QLabel* boxed(const QString& text, ScaledFont font, int width, QWidget* row, bool secondary) {
  QLabel* label = plain_label(text, font, row, secondary);
  // The width holds whatever the text's length, so the next column starts at the same place in
  // every row.
  label->setFixedWidth(width);
  label->setAlignment(Qt::AlignLeading | Qt::AlignVCenter);
  return label;
}

// Used both to measure the name columns and to draw them. With another font at either place, the
// widths would not fit the texts.
const ScaledFont kMono{TextStyle::Body, std::nullopt, true};

// A column of boxed texts: as wide as the longest of `texts` in `font` at
// `scale`, at most `most` beside the body at 1.0, as much wider as the text.
int boxed_width(const std::vector<QString>& texts, const ScaledFont& font, double scale, int most) {
  const QFontMetrics metrics(font.font(scale));
  int widest = 0;
  // The added pixel is room beyond the measured advance. With no texts the width stays 0.
  for (const QString& text : texts) widest = std::max(widest, metrics.horizontalAdvance(text) + 1);
  // At scale 1.0 with `most` 110, texts 60 and 80 wide give a column of 81, while one 140 wide is
  // held to 110.
  return std::min(widest, status_scaled(most, scale));
}

}  // namespace

void fill_status_section(QVBoxLayout* content, const ReportInputs& inputs) {
  // The layout must already be set on a widget, which becomes the parent of the rows and gives the
  // text scale.
  QWidget* parent = content->parentWidget();
  const auto& s = *inputs.snapshot;
  // The note stands above the rows and does not replace them: entries held beside an unread status
  // are still listed below it.
  if (const auto note = status_note(s)) {
    QLabel* said = plain_label(*note, ScaledFont{TextStyle::Body}, parent, true, true);
    said->setObjectName(QStringLiteral("statusNote"));
    content->addWidget(said);
  }
  const double scale = text_scale_of(parent);
  // The kind and the name in columns as wide as their longest texts, at most
  // their widths beside the body at 1.0 grown with the text: held at those
  // widths, at the largest text a short kind and id left the message a word
  // a line at the row's end, and the report scrolled sideways.
  std::vector<QString> kinds, names;
  // A first pass gathers the texts, because the column widths must be known before any row is
  // built. The lists run in step with `s.status`, so one index serves all three.
  for (const auto& entry : s.status) {
    kinds.push_back(qs(entry.status_type));
    names.push_back(qs(client::display_name(entry)));
  }
  const int kind_width = boxed_width(kinds, ScaledFont{TextStyle::Caption}, scale, 110);
  const int name_width = boxed_width(names, kMono, scale, 190);
  for (std::size_t at = 0; at < s.status.size(); ++at) {
    const auto& entry = s.status[at];
    auto* row = new QWidget(parent);
    row->setObjectName(QStringLiteral("statusRow"));
    QHBoxLayout* items = status_row_of(row, 8);
    items->addWidget(new SeverityDot(entry.severity, row), 0, Qt::AlignVCenter);
    items->addWidget(boxed(kinds[at], ScaledFont{TextStyle::Caption}, kind_width, row, true));
    items->addWidget(boxed(names[at], kMono, name_width, row, false));
    QLabel* text = plain_label(qs(inputs.temperature.text(entry.message, entry.text)),
                               ScaledFont{TextStyle::Body}, row, false, true);
    text->setObjectName(QStringLiteral("statusText"));
    // The message alone stretches, taking the width the dot, the boxes and the caption leave.
    items->addWidget(text, 1);
    // Only entries that name a sub-device get the caption, at the row's end.
    if (const auto sub_device = status_sub_device(entry)) {
      QLabel* caption = plain_label(*sub_device, ScaledFont{TextStyle::Caption}, row, true);
      caption->setObjectName(QStringLiteral("statusSubDevice"));
      items->addWidget(caption);
    }
    content->addWidget(row);
  }
}

// Built in two passes like the status rows, but with no note: an empty queue adds nothing.
void fill_queued_section(QVBoxLayout* content, const ReportInputs& inputs) {
  QWidget* parent = content->parentWidget();
  const double scale = text_scale_of(parent);
  std::vector<QString> names;
  for (const auto& entry : inputs.snapshot->queued) names.push_back(qs(client::display_name(entry)));
  const int name_width = boxed_width(names, kMono, scale, 220);
  for (std::size_t at = 0; at < names.size(); ++at) {
    const auto& entry = inputs.snapshot->queued[at];
    auto* row = new QWidget(parent);
    row->setObjectName(QStringLiteral("queuedRow"));
    QHBoxLayout* items = status_row_of(row, 8);
    items->addWidget(boxed(names[at], kMono, name_width, row, false));
    QLabel* value = plain_label(qs(client::display_value(entry)), ScaledFont{TextStyle::Body}, row,
                                false, true);
    value->setObjectName(QStringLiteral("queuedValue"));
    // The value takes all the width beside the name column.
    items->addWidget(value, 1);
    content->addWidget(row);
  }
}

void fill_sub_devices(QVBoxLayout* content, const ReportInputs& inputs, const OpenHelp& open_help) {
  QWidget* parent = content->parentWidget();
  const double scale = text_scale_of(parent);
  // One width for every block, grown with the text, so the titles line up from block to block.
  const int number_width = status_scaled(40, scale);
  constexpr int kIndent = 40;  // the block's body, not scaled
  for (const auto& report : inputs.snapshot->sub_devices) {
    auto* block = new QWidget(parent);
    block->setObjectName(QStringLiteral("subDevice"));
    auto* lines = new QVBoxLayout(block);
    lines->setContentsMargins(0, 4, 0, 4);
    lines->setSpacing(4);

    auto* header = new QWidget(block);
    QHBoxLayout* items = status_row_of(header, 8);
    QLabel* number =
        boxed(QCoreApplication::translate("Report", "#%1").arg(report.number),
              ScaledFont{TextStyle::Body, QFont::DemiBold, true}, number_width, header, false);
    number->setObjectName(QStringLiteral("subDeviceNumber"));
    items->addWidget(number);
    QLabel* title = plain_label(sub_device_title(report), ScaledFont{TextStyle::Body}, header);
    title->setObjectName(QStringLiteral("subDeviceTitle"));
    items->addWidget(title);
    // Takes up the spare width, which pushes the badge to the trailing edge.
    items->addStretch(1);
    items->addWidget(new SeverityBadge(report.rollup, header));
    lines->addWidget(header);

    // Wraps a widget in a holder whose leading margin makes the indent, and adds it as the block's
    // next line. The order of the calls below is thus the order on screen. It captures this turn's
    // `block` and `lines` by reference, so it must not outlive the turn.
    auto indented = [&](QWidget* widget) {
      auto* holder = new QWidget(block);
      QHBoxLayout* row = status_row_of(holder, 0);
      // Replaces the zero margins status_row_of() has just set.
      row->setContentsMargins(kIndent, 0, 0, 0);
      widget->setParent(holder);
      row->addWidget(widget);
      lines->addWidget(holder);
    };
    indented(fields_row(sub_device_fields(report), block));
    for (const auto& finding : sub_device_findings(report))
      indented(new FindingRow(finding, open_help, block));
    // A report without sensors gets no table, rather than one with heads and no rows.
    if (!report.sensors.empty()) {
      auto* sensors = new SensorTable(open_help, block);
      // The locale carries the report's temperature choice, so the readings here follow the same
      // one as the status messages.
      sensors->set_readings(report.sensors, SensorLocale::user(inputs.temperature));
      indented(sensors);
    }
    content->addWidget(block);
  }
}

}  // namespace veltrix::ui
