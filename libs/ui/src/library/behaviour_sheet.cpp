// BehaviourSheet: the verdict, the rules with their notes, the filed row.

#include "veltrix/ui/library/behaviour_sheet.hpp"

#include <QtCore/QEvent>
#include <QtGui/QResizeEvent>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QScrollBar>
#include <algorithm>
#include <utility>

#include "veltrix/appmodel/library/library_model.hpp"
#include "veltrix/appmodel/model_services.hpp"
#include "veltrix/appmodel/platform_services.hpp"
#include "veltrix/appmodel/wirelog/wire_log_model.hpp"
#include "veltrix/client/knowledge/behaviour_notes.hpp"
#include "veltrix/ui/toolbox/body_scroll.hpp"
#include "veltrix/ui/toolbox/clear_layout.hpp"
#include "veltrix/ui/toolbox/edit_sheet.hpp"
#include "veltrix/ui/toolbox/plain_label.hpp"
#include "veltrix/ui/toolbox/severity_palette.hpp"
#include "veltrix/ui/toolbox/sheet_formats.hpp"
#include "veltrix/ui/toolbox/symbol_icon.hpp"
#include "veltrix/ui/toolbox/view_parts.hpp"

namespace veltrix::ui {
namespace {

using knowledge::quirks::Agreement;
using findings::behaviour::BehaviourCheck;
using knowledge::quirks::KnownCheck;
using findings::behaviour::Outcome;

constexpr int kBehaviourWidth = 640;
constexpr int kRulesHeight = 420;

// The rules, as tall as they stand wrapped at the width the sheet gives them,
// up to kRulesHeight, past which they scroll (wrapped beside the bar then).
// Asked at the width they have whenever the sheet lays out, and their own
// layout asking again asks the sheet's: a height taken once, at the sheet's
// width as the report came, left them short once the sheet stood narrower,
// and the sheet's own body then scrolled for the last of them though the
// screen had room.
class RulesScroll final : public BodyScroll {
 public:
  explicit RulesScroll(QWidget* parent) : BodyScroll(QStringLiteral("behaviourRules"), parent) {
    // A box within the sheet, not its body: the keyboard scrolls it, and it
    // paints its own background, as a plain scroll area does.
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setAutoFillBackground(true);
  }
  // Its least height: the rules wrapped at `width`, up to the cap. Under the
  // cap they show without the bar (BodyScroll decides it at the whole
  // width), so the bar's room is not kept: kept, it left a line's gap under
  // the rules wherever one wrapped a line more beside it.
  void stand_at(int width) {
    const QWidget* rules = widget();
    if (!rules || width <= 0) return;
    const int wanted = rules->hasHeightForWidth() ? rules->heightForWidth(width) : rules->sizeHint().height();
    const int least = std::min(wanted, kRulesHeight);
    if (least != minimumHeight()) setMinimumHeight(least);
  }
  // As tall as they stand: a scroll area asks its content's size hint, where
  // each wrapped name counts at a width of its own guessing, narrower than
  // the row, and the sheet gave the rules a gap of those lines under them.
  QSize sizeHint() const override { return {BodyScroll::sizeHint().width(), minimumHeight()}; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == widget() && event->type() == QEvent::LayoutRequest) stand_at(width());
    return BodyScroll::eventFilter(watched, event);
  }
  void resizeEvent(QResizeEvent* event) override {
    BodyScroll::resizeEvent(event);
    if (event->size().width() != event->oldSize().width()) stand_at(event->size().width());
  }
};

QString behaviour_text_of(const std::string& text) {
  return QString::fromStdString(text);
}

QString heading_of(const appmodel::LibraryModel& library) {
  const auto& state = library.behaviour();
  return BehaviourSheet::tr("Behavior Check: %1")
      .arg(state ? behaviour_text_of(state->title) : QString());
}

std::optional<QString> uid_of(const appmodel::LibraryModel& library) {
  const auto& state = library.behaviour();
  return state ? std::optional(behaviour_text_of(state->uid)) : std::nullopt;
}

// A symbol at the height of `font`'s text, spoken as `spoken` (empty: hidden),
// in a box at least `least_width` wide.
SymbolImage* mark(const QString& symbol, PaletteColour colour, TextStyle style, const QString& spoken, QWidget* parent,
                  int least_width = 0) {
  auto* image = new SymbolImage(symbol, std::move(colour), 16, parent);
  image->follow_line_of(ScaledFont{style}, least_width);
  image->setAccessibleName(spoken);
  return image;
}

// A rule's outcome in the body text's height, its box 16 wide at least and
// as wide as the symbol drawn at the text size (never cut at its edges).
SymbolImage* outcome_mark(Outcome outcome, QWidget* parent) {
  constexpr int kBox = 16;
  switch (outcome) {
    case Outcome::Passed:
      return mark(QStringLiteral("checkmark.circle.fill"), severity_mark(SeverityColour::PassMark), TextStyle::Body,
                  BehaviourSheet::tr("Passed"), parent, kBox);
    case Outcome::Failed:
      return mark(QStringLiteral("xmark.circle.fill"), severity_mark(SeverityColour::FaultMark), TextStyle::Body,
                  BehaviourSheet::tr("Failed"), parent, kBox);
    case Outcome::Skipped:
      break;
  }
  return mark(QStringLiteral("minus.circle"), PaletteColour(secondary_text), TextStyle::Body,
              BehaviourSheet::tr("Skipped"), parent, kBox);
}

QWidget* note_row(const KnownCheck& note, QWidget* parent) {
  auto* row = new QWidget(parent);
  row->setObjectName(QStringLiteral("behaviourNote"));
  auto* line = new QHBoxLayout(row);
  line->setContentsMargins(0, 2, 0, 0);
  line->setSpacing(6);
  const bool disagrees = note.agreement == Agreement::Disagrees;
  line->addWidget(
      // In the caution text's colour: the caution mark's reads under 3:1 on
      // the light look's ground at a caption's size.
      disagrees ? mark(QStringLiteral("questionmark.circle"), severity_mark(SeverityColour::Caution),
                       TextStyle::Caption, BehaviourSheet::tr("This unit passed what its model is on file as failing"), row)
                : mark(QStringLiteral("books.vertical"), PaletteColour(secondary_text), TextStyle::Caption,
                       BehaviourSheet::tr("On file for this model"), row),
      0, Qt::AlignTop);
  auto* words = new QWidget(row);
  QVBoxLayout* column = stack_in(words, 1);
  column->addWidget(plain_label(behaviour_text_of(note.note.text()), ScaledFont{TextStyle::Caption},
                                words, false, true));
  column->addWidget(
      plain_label(BehaviourSheet::tr("Source: %1").arg(behaviour_text_of(note.source)),
                  ScaledFont{TextStyle::Caption2}, words, true, true));
  line->addWidget(words, 1);
  return row;
}

QWidget* rule_row(const BehaviourCheck& check, const knowledge::quirks::KnownBehaviour& known, QWidget* parent) {
  auto* row = new QWidget(parent);
  row->setObjectName(QStringLiteral("behaviourRule"));
  auto* line = new QHBoxLayout(row);
  line->setContentsMargins(0, 0, 0, 0);
  line->setSpacing(8);
  line->addWidget(outcome_mark(check.outcome, row), 0, Qt::AlignTop);
  auto* words = new QWidget(row);
  QVBoxLayout* column = stack_in(words, 2);
  auto* title = new QHBoxLayout;
  title->setSpacing(6);
  // The rule's name wraps where the sheet is narrower than it at the text
  // size (a laptop's screen at a large desktop font): it had run off the
  // sheet's edge, cut with no "…".
  QLabel* name = plain_label(behaviour_text_of(check.name.text()),
                             ScaledFont{TextStyle::Callout, QFont::Medium}, words, false, true);
  // It takes the row's room, its section at the row's end: a wrapped label
  // asks only for a width of its own guessing, and the names had wrapped
  // at a third of the sheet with the rest of the row empty.
  name->setObjectName(QStringLiteral("behaviourRuleName"));
  title->addWidget(name, 1, Qt::AlignTop);
  title->addWidget(plain_label(behaviour_text_of(check.section),
                               ScaledFont{TextStyle::Caption, std::nullopt, true}, words, true),
                   0, Qt::AlignTop);
  column->addLayout(title);
  if (check.outcome != Outcome::Passed) {
    QLabel* detail = plain_label(behaviour_text_of(check.detail.text()),
                                 ScaledFont{TextStyle::Caption}, words, true, true);
    detail->setObjectName(QStringLiteral("behaviourDetail"));
    column->addWidget(detail);
  }
  for (const KnownCheck& note : client::notes_for(known, check.id)) column->addWidget(note_row(note, words));
  line->addWidget(words, 1);
  return row;
}

}  // namespace

BehaviourSheet::BehaviourSheet(appmodel::LibraryModel& library, appmodel::WireLogModel& wire_log,
                               const appmodel::ModelServices& services,
                               std::function<void(const QString&)> open_help, QWidget* parent)
    : SheetFrame(heading_of(library), uid_of(library), parent, kBehaviourWidth),
      library_(library),
      wire_log_model_(wire_log),
      services_(services) {
  set_help(QStringLiteral("behavior"), std::move(open_help));
  body()->setSpacing(12);

  verdict_box_ = new QWidget(this);
  auto* verdict_row = new QHBoxLayout(verdict_box_);
  verdict_row->setContentsMargins(0, 0, 0, 0);
  verdict_row->addWidget(
      mark(QStringLiteral("checklist"), palette_role(QPalette::Highlight), TextStyle::Title2, QString(), verdict_box_),
      0, Qt::AlignTop);
  verdict_row->addStretch(1);
  auto* verdict_words = new QWidget(verdict_box_);
  QVBoxLayout* verdict_column = stack_in(verdict_words, 2);
  verdict_ = plain_label({}, ScaledFont{TextStyle::Title3, QFont::DemiBold}, verdict_words);
  verdict_->setObjectName(QStringLiteral("behaviourVerdict"));
  verdict_column->addWidget(verdict_, 0, Qt::AlignRight);
  verdict_column->addWidget(plain_label(tr("conformance, not health"), ScaledFont{TextStyle::Caption}, verdict_words,
                                        true),
                            0, Qt::AlignRight);
  verdict_row->addWidget(verdict_words);
  body()->addWidget(verdict_box_);

  waiting_ = new QWidget(this);
  auto* waiting_row = new QHBoxLayout(waiting_);
  waiting_row->setContentsMargins(0, 32, 0, 32);
  auto* spinner = new QProgressBar(waiting_);
  spinner->setRange(0, 0);
  spinner->setTextVisible(false);
  spinner->setFixedWidth(120);
  waiting_row->addStretch(1);
  waiting_row->addWidget(spinner);
  waiting_row->addStretch(1);
  body()->addWidget(waiting_);

  result_ = new QWidget(this);
  stack_in(result_, 12);
  body()->addWidget(result_);

  cancel_button()->hide();
  copy_ = add_leading_button(tr("Copy"));
  done_ = add_default_button(tr("Done"));
  connect(copy_, &QPushButton::clicked, this, [this] {
    const auto& state = library_.behaviour();
    if (state && state->report) library_.copy_behaviour(*state->report, state->known);
  });
  connect(done_, &QPushButton::clicked, this, &QDialog::accept);
  connect(&library_, &appmodel::LibraryModel::behaviour_changed, this,
          &BehaviourSheet::refresh);
  refresh();
}

void BehaviourSheet::refresh() {
  const auto& state = library_.behaviour();
  // The presenter closes the sheet once the state goes; until then the last one stays.
  if (!state || state == shown_) return;
  shown_ = state;
  const bool reported = state->report.has_value();
  verdict_->parentWidget()->setVisible(reported);
  waiting_->setVisible(!reported);
  result_->setVisible(reported);
  copy_->setVisible(reported);
  if (!reported) return;
  const auto& report = *state->report;
  if (report.failed > 0) {
    verdict_->setText(tr("%1 broken").arg(static_cast<qulonglong>(report.failed)));
    set_text_colour(verdict_, severity_mark(SeverityColour::Fault));
  } else {
    verdict_->setText(tr("follows the rules"));
    set_text_colour(verdict_, severity_mark(SeverityColour::Pass));
  }
  fill(*state);
}

void BehaviourSheet::fill(const appmodel::BehaviourState& state) {
  QLayout* column = result_->layout();
  clear_layout(column);
  wire_log_ = reveal_ = nullptr;
  const auto& report = *state.report;
  QLabel* summary = plain_label(behaviour_text_of(report.summary.text()),
                                ScaledFont{TextStyle::Callout}, result_, false, true);
  summary->setObjectName(QStringLiteral("behaviourSummary"));
  column->addWidget(summary);
  if (state.known.summary) {
    QLabel* known = plain_label(behaviour_text_of(state.known.summary->text()),
                                ScaledFont{TextStyle::Callout}, result_, true, true);
    known->setObjectName(QStringLiteral("behaviourKnownSummary"));
    column->addWidget(known);
  }
  column->addWidget(divider(result_));

  // Nine rules with their notes can run taller than the screen: they scroll.
  auto* scroll = new RulesScroll(result_);
  auto* rules = new QWidget(scroll);
  QVBoxLayout* rule_column = stack_in(rules, 10);
  for (const auto& check : report.checks) rule_column->addWidget(rule_row(check, state.known, rules));
  rule_column->addStretch(1);
  scroll->hold(rules);
  // At the sheet's width to begin with, then at its own as it is laid out.
  scroll->stand_at(this->width() - 40);
  column->addWidget(scroll);

  if (!state.saved) return;
  column->addWidget(divider(result_));
  auto* filed = new QWidget(result_);
  filed->setObjectName(QStringLiteral("behaviourFiled"));
  auto* line = new QHBoxLayout(filed);
  line->setContentsMargins(0, 0, 0, 0);
  line->setSpacing(8);
  line->addWidget(mark(QStringLiteral("tray.and.arrow.down"), PaletteColour(secondary_text), TextStyle::Caption,
                       QString(), filed),
                  0, Qt::AlignTop);
  line->addWidget(plain_label(tr("Filed under this unit with the packets the check sent and what came back — attach "
                                 "them when writing to the maker."),
                              ScaledFont{TextStyle::Caption}, filed, true, true),
                  1);
  wire_log_ = new QPushButton(tr("Show Wire Log"), filed);
  // Linux has no Finder: the file manager shows the two files.
  reveal_ = new QPushButton(tr("Reveal in File Manager"), filed);
  line->addWidget(wire_log_);
  line->addWidget(reveal_);
  const auto saved = *state.saved;
  connect(wire_log_, &QPushButton::clicked, this,
          [this, saved] { wire_log_model_.show_wire_log_file(saved.wire.string()); });
  connect(reveal_, &QPushButton::clicked, this, [this, saved] {
    if (const auto& platform = services_.platform)
      platform->reveal_files_in_file_manager(
          {QString::fromStdString(saved.report.string()), QString::fromStdString(saved.wire.string())});
  });
  column->addWidget(filed);
}

}  // namespace veltrix::ui
