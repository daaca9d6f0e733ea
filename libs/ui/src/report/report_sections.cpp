// The list sections' bodies.

#include "veltrix/ui/report/report_sections.hpp"

#include <QtCore/QCoreApplication>
#include <QtWidgets/QHBoxLayout>

#include "report_text.hpp"
#include "veltrix/client/records/non_printable_text.hpp"
#include "veltrix/ui/report/complaint_texts.hpp"
#include "veltrix/ui/report/finding_help_link.hpp"
#include "veltrix/ui/report/finding_row.hpp"
#include "veltrix/ui/report/header_texts.hpp"
#include "veltrix/ui/report/shown_findings.hpp"
#include "veltrix/ui/toolbox/plain_label.hpp"
#include "veltrix/ui/toolbox/severity_dot.hpp"
#include "veltrix/ui/toolbox/symbol_icon.hpp"

namespace veltrix::ui {
namespace {

using report_text::qs;
using report_text::tr;

// Fills the report's list sections by appending freshly built widgets to a layout the caller has
// already emptied. ReportView clears the layout before each fill, and since nothing here removes
// earlier rows, a second fill without that would repeat them. Each fill function parents its
// widgets to the widget the layout belongs to, walks its records in the order given, and adds
// nothing for an empty list. The object names set on blocks and rows tell the kinds of entry
// apart.
QWidget* column_widget(QWidget* parent, int spacing, QVBoxLayout** lines) {
  auto* block = new QWidget(parent);
  *lines = new QVBoxLayout(block);
  (*lines)->setContentsMargins(0, 0, 0, 0);
  (*lines)->setSpacing(spacing);
  return block;
}

// A layout has a parent widget only once it is installed on one or nested in one that is, so
// content must already belong to its section.
QWidget* parent_of(QVBoxLayout* content) {
  return content->parentWidget();
}

}  // namespace

void fill_complaint_section(QVBoxLayout* content, const ReportInputs& inputs,
                            const OpenHelp& open_help) {
  QWidget* parent = parent_of(content);
  for (const auto& reading : inputs.complaint) {
    QVBoxLayout* lines = nullptr;
    QWidget* block = column_widget(parent, 4, &lines);
    block->setObjectName(QStringLiteral("symptomReading"));
    lines->addWidget(plain_label(qs(reading.name.text()),
                                 ScaledFont{TextStyle::Subheadline, QFont::DemiBold}, block));
    for (const auto& evidence : reading.evidence) {
      auto* row = new QWidget(block);
      row->setObjectName(QStringLiteral("evidence"));
      auto* items = new QHBoxLayout(row);
      items->setContentsMargins(0, 0, 0, 0);
      items->setSpacing(6);
      // The sentence is worded through the chosen temperature unit, which is why ReportView
      // refills this section when that unit changes.
      const QString text =
          qs(inputs.temperature.text(evidence.sentence.message(), evidence.sentence.text()));
      QLabel* said = plain_label(text, ScaledFont{TextStyle::Body}, row, false, true);
      items->addWidget(new SeverityDot(evidence.severity, row), 0, Qt::AlignVCenter);
      // The only stretch in the row: the sentence takes the spare width and pushes the place and
      // the help link to the right edge.
      items->addWidget(said, 1);
      items->addSpacing(8);
      items->addWidget(
          plain_label(where_text(evidence), ScaledFont{TextStyle::Caption}, row, true));
      items->addWidget(new FindingHelpLink(evidence.sentence.id(), open_help, row));
      lines->addWidget(row);
    }
    // Independent of the evidence above: a reading can have both, either or neither.
    if (reading.unexplained) {
      auto* row = new QWidget(block);
      row->setObjectName(QStringLiteral("unexplained"));
      auto* items = new QHBoxLayout(row);
      items->setContentsMargins(0, 0, 0, 0);
      items->setSpacing(6);
      // Top alignment keeps the icon level with the start of the text when the text makes the row
      // taller than the icon.
      items->addWidget(new SymbolImage(QStringLiteral("info.circle"), PaletteColour(secondary_text), 12, row), 0,
                       Qt::AlignTop);
      QLabel* said = plain_label(qs(reading.unexplained->text()), ScaledFont{TextStyle::Body}, row,
                                 true, true);
      items->addWidget(said, 1);
      lines->addWidget(row);
    }
    content->addWidget(block);
  }
}

// The snapshot is dereferenced unchecked, so it must be set.
void fill_device_state(QVBoxLayout* content, const ReportInputs& inputs,
                       const OpenHelp& open_help) {
  QWidget* parent = parent_of(content);
  // Drawn from both the snapshot and the quirks, so a change in either calls for a refill.
  for (const auto& finding : shown_findings(*inputs.snapshot, inputs.quirks))
    content->addWidget(new FindingRow(finding, open_help, parent));
  if (inputs.quirks.identify) {
    auto* row = new FindingRow(findings::assess::Severity::Ok,
                               qs(inputs.quirks.identify->reading.text()), {}, open_help, parent);
    row->setObjectName(QStringLiteral("identifyReading"));
    content->addWidget(row);
  }
  // The model is the same for the whole list, so it is worked out once before the loop.
  const QString model = quirk_model(inputs.quirks);
  for (const auto& quirk : inputs.quirks.quirks) {
    QVBoxLayout* lines = nullptr;
    QWidget* block = column_widget(parent, 2, &lines);
    block->setObjectName(QStringLiteral("knownQuirk"));
    // Replaces the zero margins column_widget set, indenting the quirk by 18 on the left.
    lines->setContentsMargins(18, 0, 0, 0);
    QLabel* note =
        plain_label(qs(quirk.note.text()), ScaledFont{TextStyle::Body}, block, false, true);
    lines->addWidget(note);
    // Both values go into one arg call, which substitutes them in a single pass: a model
    // containing "%2" stays as written instead of swallowing the source.
    QLabel* known = plain_label(tr("Known for %1: %2").arg(model, qs(quirk.source)),
                                ScaledFont{TextStyle::Caption}, block, true, true);
    lines->addWidget(known);
    content->addWidget(block);
  }
}

void fill_problems(QVBoxLayout* content, const ReportInputs& inputs) {
  QWidget* parent = parent_of(content);
  for (const auto& problem : inputs.snapshot->problems) {
    QLabel* line = marked_label(qs(problem.text()), ScaledFont{TextStyle::Body, std::nullopt, true},
                               parent, false, true);
    line->setObjectName(QStringLiteral("problem"));
    content->addWidget(line);
  }
}

void fill_non_printable_text(QVBoxLayout* content, const ReportInputs& inputs) {
  QWidget* parent = parent_of(content);
  const ScaledFont mono{TextStyle::Body, std::nullopt, true};
  for (const auto& entry : inputs.snapshot->non_printable_text) {
    QVBoxLayout* lines = nullptr;
    QWidget* block = column_widget(parent, 2, &lines);
    block->setObjectName(QStringLiteral("nonPrintable"));
    lines->addWidget(plain_label(qs(client::label(entry)), mono, block));
    // "shown" with two spaces and "sent" with three are both seven characters, so in the
    // fixed-width font the untranslated values start in the same column.
    lines->addWidget(plain_label(tr("shown  \"%1\"").arg(qs(entry.shown)), mono, block, true));
    QLabel* sent = plain_label(tr("sent   %1").arg(qs(entry.raw_hex)), mono, block, true);
    sent->setObjectName(QStringLiteral("sent"));
    // Lets the hex be selected and copied.
    sent->setTextInteractionFlags(Qt::TextSelectableByMouse);
    lines->addWidget(sent);
    content->addWidget(block);
  }
}

}  // namespace veltrix::ui
