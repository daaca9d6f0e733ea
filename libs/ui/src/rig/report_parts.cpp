// Report parts: UniverseSection, UniverseFindingRow and TwinRow.

#include "veltrix/ui/rig/report_parts.hpp"

#include <algorithm>

#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QStyle>
#include <QtWidgets/QStyleOptionToolButton>
#include <QtWidgets/QToolButton>

#include "veltrix/ui/help/finding_help.hpp"
#include "veltrix/ui/rig/twin_row_text.hpp"
#include "veltrix/ui/toolbox/severity_dot.hpp"
#include "veltrix/ui/toolbox/symbol_icon.hpp"
#include "veltrix/ui/toolbox/text_size_root.hpp"
#include "veltrix/ui/toolbox/view_parts.hpp"
#include "veltrix/ui/toolbox/wrapped_label.hpp"

namespace veltrix::ui {

// The finding's help button, its style option open to the row's drawing.
class FindingHelpButton final : public QToolButton {
 public:
  using QToolButton::QToolButton;
  using QToolButton::initStyleOption;
};

UniverseSection::UniverseSection(const QString& title, QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("reportSection"));
  column_ = new QVBoxLayout(this);
  column_->setContentsMargins(0, 0, 0, 0);
  column_->setSpacing(kSpacing);
  // Wrapping between words where the page is narrower than the title at a large text.
  auto* heading = new WrappedLabel(title, this);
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

UniverseFindingRow::UniverseFindingRow(const findings::assess::Finding& finding,
                                       std::function<void(const QString&)> open_help, QWidget* parent)
    : QWidget(parent), open_help_(std::move(open_help)) {
  setObjectName(QStringLiteral("findingRow"));
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(6);
  dot_ = new SeverityDot(finding.severity, this);
  // At the middle of the text's first line, as much larger as the text (it had stayed 11 px).
  dot_->follow_line_of(ScaledFont{TextStyle::Callout});
  row->addWidget(dot_, 0, Qt::AlignTop);
  text_ = new WrappedLabel(QString::fromStdString(finding.text), this);
  text_->setObjectName(QStringLiteral("findingText"));
  text_->setTextFormat(Qt::PlainText);
  text_->setWordWrap(true);
  scale_font(text_, ScaledFont{TextStyle::Callout});
  row->addWidget(text_, 1, Qt::AlignTop);
  show_finding(finding);
}

std::optional<QString> UniverseFindingRow::help_topic(const findings::assess::Finding& finding) {
  return finding_help_topic(finding.id);
}

void UniverseFindingRow::show_finding(const findings::assess::Finding& finding) {
  dot_->set_severity(finding.severity);
  const QString text = QString::fromStdString(finding.text);
  if (text_->text() != text) text_->setText(text);
  const auto topic = help_topic(finding);
  if (topic && !help_) {
    // Made once a finding has a topic; hidden while one has none.
    help_ = new FindingHelpButton(this);
    help_->setObjectName(QStringLiteral("findingHelp"));
    help_->setIcon(symbol_icon(QStringLiteral("questionmark.circle"), palette().color(QPalette::WindowText)));
    scale_icon(help_, 16);  // as much larger as the text
    help_->setAutoRaise(true);
    help_->setToolTip(tr("Help"));
    connect(help_, &QToolButton::clicked, this, [this] {
      if (open_help_ && !topic_.isEmpty()) open_help_(topic_);
    });
    static_cast<QHBoxLayout*>(layout())->addWidget(help_, 0, Qt::AlignTop);
  }
  topic_ = topic.value_or(QString());
  if (help_) help_->setVisible(topic.has_value());
  layout()->invalidate();
}

int UniverseFindingRow::height_for(int width) const {
  const auto* row = static_cast<const QHBoxLayout*>(layout());
  // Each part as the layout sizes it: its hint within its least and most.
  const auto sized = [](const QWidget* part) {
    return part->sizeHint().boundedTo(part->maximumSize()).expandedTo(part->minimumSize());
  };
  const QSize dot = sized(dot_);
  const bool help = help_ && !help_->isHidden();
  const QSize mark = help ? sized(help_) : QSize();
  const QMargins margins = contentsMargins() + row->contentsMargins();
  const int text_width = width - margins.left() - margins.right() - dot.width() - row->spacing() -
                         (help ? mark.width() + row->spacing() : 0);
  // Where the text might not get the rest of the row, the layout shares it out.
  if (text_width < 16 * text_->fontMetrics().averageCharWidth()) return heightForWidth(width);
  const int text = std::clamp(text_->heightForWidth(text_width), text_->minimumHeight(), text_->maximumHeight());
  return std::max({dot.height(), text, mark.height()}) + margins.top() + margins.bottom();
}

QRect UniverseFindingRow::help_rect() const { return help_ && !help_->isHidden() ? help_->geometry() : QRect(); }

void UniverseFindingRow::draw(QPainter& painter) const {
  dot_->draw(painter, QRectF(dot_->geometry()));
  // As the label draws its plain text (KeptLabel, QLabel).
  painter.save();
  painter.setFont(text_->font());
  const int flags = QStyle::visualAlignment(Qt::LeftToRight, text_->alignment()) | Qt::TextExpandTabs |
                    Qt::TextWordWrap;
  text_->style()->drawItemText(&painter, text_->contentsRect().translated(text_->pos()), flags, text_->palette(),
                               text_->isEnabled(), text_->text(), text_->foregroundRole());
  painter.restore();
  if (help_ && !help_->isHidden()) {
    // As the button paints itself, not hovered.
    QStyleOptionToolButton option;
    help_->initStyleOption(&option);
    option.state &= ~(QStyle::State_MouseOver | QStyle::State_HasFocus);
    painter.save();
    painter.translate(help_->pos());
    help_->style()->drawComplexControl(QStyle::CC_ToolButton, &option, &painter, help_);
    painter.restore();
  }
}

TwinRow::TwinRow(const std::string& uid, std::optional<std::uint16_t> first, QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("twinRow"));
  const TwinRowText words = twin_row_text(uid, first);
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(6);
  const PaletteColour fault = [](const QPalette& p) { return severity_colour(SeverityColour::FaultMark, p); };
  auto* mark = new SymbolImage(QStringLiteral("exclamationmark.triangle.fill"), fault, 14, this);
  row->addWidget(mark, 0, Qt::AlignTop);
  auto* texts = new QVBoxLayout;
  texts->setSpacing(2);
  // Each wraps between words rather than running past the page's edge.
  auto* name = new WrappedLabel(words.name, this);
  name->setObjectName(QStringLiteral("twinName"));
  name->setTextFormat(Qt::PlainText);
  auto* detail = new WrappedLabel(words.detail, this);
  detail->setObjectName(QStringLiteral("twinDetail"));
  detail->setTextFormat(Qt::PlainText);
  scale_font(detail, ScaledFont{TextStyle::Caption, std::nullopt, true});
  use_secondary_text(detail);
  texts->addWidget(name);
  texts->addWidget(detail);
  row->addLayout(texts, 1);
}

}  // namespace veltrix::ui
