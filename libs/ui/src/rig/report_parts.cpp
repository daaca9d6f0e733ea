// Report parts: UniverseSection, UniverseFindingRow and TwinRow.

#include "veltrix/ui/rig/report_parts.hpp"

#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QToolButton>

#include "veltrix/ui/help/finding_help.hpp"
#include "veltrix/ui/rig/twin_row_text.hpp"
#include "veltrix/ui/toolbox/severity_dot.hpp"
#include "veltrix/ui/toolbox/symbol_icon.hpp"
#include "veltrix/ui/toolbox/text_size_root.hpp"
#include "veltrix/ui/toolbox/view_parts.hpp"
#include "veltrix/ui/toolbox/wrapped_label.hpp"

namespace veltrix::ui {

UniverseSection::UniverseSection(const QString& title, QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("reportSection"));
  column_ = new QVBoxLayout(this);
  column_->setContentsMargins(0, 0, 0, 0);
  column_->setSpacing(8);
  auto* heading = new QLabel(title, this);
  heading->setObjectName(QStringLiteral("sectionTitle"));
  heading->setTextFormat(Qt::PlainText);
  scale_font(heading, ScaledFont{TextStyle::Headline});
  column_->addWidget(heading);
}

void UniverseSection::add(QWidget* item) { column_->addWidget(item); }

void UniverseSection::insert(int at, QWidget* item) { column_->insertWidget(at + 1, item); }

void UniverseSection::replace(QWidget* item, QWidget* made) {
  delete column_->replaceWidget(item, made);
  delete item;
}

UniverseFindingRow::UniverseFindingRow(const findings::assess::Finding& finding, std::function<void(const QString&)> open_help,
                       QWidget* parent)
    : QWidget(parent) {
  setObjectName(QStringLiteral("findingRow"));
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(6);
  auto* dot = new SeverityDot(finding.severity, this);
  row->addWidget(dot, 0, Qt::AlignTop);
  dot->setContentsMargins(0, 4, 0, 0);
  dot->setFixedSize(SeverityDot::kSide, SeverityDot::kSide + 4);
  auto* text = new WrappedLabel(QString::fromStdString(finding.text), this);
  text->setObjectName(QStringLiteral("findingText"));
  text->setTextFormat(Qt::PlainText);
  text->setWordWrap(true);
  scale_font(text, ScaledFont{TextStyle::Callout});
  row->addWidget(text, 1, Qt::AlignTop);
  if (const auto topic = finding_help_topic(finding.id)) {
    auto* help = new QToolButton(this);
    help->setObjectName(QStringLiteral("findingHelp"));
    help->setIcon(symbol_icon(QStringLiteral("questionmark.circle"), palette().color(QPalette::WindowText)));
    scale_icon(help, 16);  // as much larger as the text
    help->setAutoRaise(true);
    help->setToolTip(tr("Help"));
    connect(help, &QToolButton::clicked, this, [open_help, address = *topic] {
      if (open_help) open_help(address);
    });
    row->addWidget(help, 0, Qt::AlignTop);
  }
}

TwinRow::TwinRow(const std::string& uid, std::optional<std::uint16_t> first, QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("twinRow"));
  const TwinRowText words = twin_row_text(uid, first);
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(6);
  auto* mark = new SymbolImage(QStringLiteral("exclamationmark.triangle.fill"),
                               severity_colour(SeverityColour::FaultMark, palette()), 14, this);
  row->addWidget(mark, 0, Qt::AlignTop);
  auto* texts = new QVBoxLayout;
  texts->setSpacing(2);
  auto* name = new QLabel(words.name, this);
  name->setObjectName(QStringLiteral("twinName"));
  name->setTextFormat(Qt::PlainText);
  auto* detail = new QLabel(words.detail, this);
  detail->setObjectName(QStringLiteral("twinDetail"));
  detail->setTextFormat(Qt::PlainText);
  scale_font(detail, ScaledFont{TextStyle::Caption, std::nullopt, true});
  use_secondary_text(detail);
  texts->addWidget(name);
  texts->addWidget(detail);
  row->addLayout(texts, 1);
}

}  // namespace veltrix::ui
