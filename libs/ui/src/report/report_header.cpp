// The report's header: title bar, facts grid and complaint row.

#include "veltrix/ui/report/report_header.hpp"

#include <QtGui/QResizeEvent>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QVBoxLayout>
#include <algorithm>

#include "user_locale.hpp"
#include "veltrix/client/knowledge/quirk_report.hpp"
#include "veltrix/client/records/counters.hpp"
#include "veltrix/client/records/diagnostic_snapshot.hpp"
#include "veltrix/ui/report/complaint_picker.hpp"
#include "veltrix/ui/report/counter_line.hpp"
#include "veltrix/ui/report/field_cell.hpp"
#include "veltrix/ui/report/field_value.hpp"
#include "veltrix/ui/report/header_texts.hpp"
#include "veltrix/ui/toolbox/clear_layout.hpp"
#include "veltrix/ui/toolbox/elided_label.hpp"
#include "veltrix/ui/toolbox/flow_row.hpp"
#include "veltrix/ui/toolbox/plain_label.hpp"
#include "veltrix/ui/toolbox/severity_dot.hpp"
#include "veltrix/ui/toolbox/text_size_root.hpp"

namespace veltrix::ui {
namespace {

// Also the length of the widths array in facts_width and the number of cells that each add_row in
// fill_facts takes, so fact_cells has to return three times this many.
constexpr int kFactColumns = 4;

// Passes on only the text's shown form; an absent text stays absent, so that field_value can
// decide how to present it.
std::optional<std::string> shown_text(const std::optional<rdm::pid::text::Text>& text) {
  if (!text) return std::nullopt;
  return text->shown;
}

// One wrapping line of a note across the grid's four columns (the note's
// own widget keeps the columns from widening).
QLabel* full_width_note(const QString& text, ScaledFont font, QWidget* parent, bool secondary) {
  return plain_label(text, font, parent, secondary, true);
}

}  // namespace

// Builds the fixed frame: title bar, facts grid and complaint row. The facts grid stays empty
// until set_inputs, and the parts of the title bar are put into their cells by arrange, not here.
ReportHeader::ReportHeader(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("reportHeader"));
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(4);

  title_bar_ = new QGridLayout;
  title_bar_->setContentsMargins(0, 0, 0, 0);
  title_bar_->setHorizontalSpacing(8);
  title_bar_->setVerticalSpacing(4);
  name_line_ = new QWidget(this);
  auto* name_row = new QHBoxLayout(name_line_);
  name_row->setContentsMargins(0, 0, 0, 0);
  name_row->setSpacing(8);
  // The unit's name takes a second line where one cannot hold it, and ends
  // in an ellipsis where two cannot (its tooltip says it whole).
  auto* name = new ElidedLabel(name_line_);
  name->set_lines(2);
  name_ = name;
  // Plain text, so that a name with angle brackets is shown as written and not read as markup.
  name_->setTextFormat(Qt::PlainText);
  scale_font(name_, ScaledFont{TextStyle::Title2, QFont::DemiBold});
  name_->setObjectName(QStringLiteral("reportName"));
  name_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  brand_note_ = plain_label(tr("brand by UID"), ScaledFont{TextStyle::Caption}, name_line_, true);
  brand_note_->setObjectName(QStringLiteral("brandByUid"));
  name_row->addWidget(name_, 0, Qt::AlignBaseline);
  name_row->addWidget(brand_note_, 0, Qt::AlignBaseline);
  // An explicit minimum of 1 replaces the one the layout would derive from the name, so a long
  // name cannot force the header wider than its pane.
  name_line_->setMinimumWidth(1);

  buttons_ = new QWidget(this);
  // Side by side, or one over the other where the pane cannot hold both
  // (a large text in a narrow pane: the report had scrolled sideways).
  auto* button_row = new FlowRow(buttons_, 8, 4);
  button_row->setContentsMargins(0, 0, 0, 0);
  identify_ = new QPushButton(buttons_);
  identify_->setObjectName(QStringLiteral("identifyButton"));
  contribute_ = new QPushButton(tr("Contribute Model…"), buttons_);
  contribute_->setObjectName(QStringLiteral("contributeButton"));
  contribute_->setToolTip(
      tr("Read every personality and sensor definition and offer the model's file to the public "
         "PID library"));
  for (QPushButton* button : {identify_, contribute_}) {
    scale_font(button, ScaledFont{TextStyle::Callout});
    button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    button_row->add(button);
  }
  connect(identify_, &QPushButton::clicked, this, [this] {
    // A copy: the owner may pass new inputs (and callbacks) while it runs.
    if (auto toggle = on_toggle_identify_) toggle();
  });
  connect(contribute_, &QPushButton::clicked, this, [this] {
    if (auto contribute = on_contribute_) contribute();
  });
  column->addLayout(title_bar_);

  facts_ = new QGridLayout;
  facts_->setContentsMargins(0, 4, 0, 0);
  facts_->setHorizontalSpacing(24);
  facts_->setVerticalSpacing(4);
  facts_->setAlignment(Qt::AlignLeading | Qt::AlignTop);
  column->addLayout(facts_);

  complaint_row_ = new QWidget(this);
  complaint_row_->setObjectName(QStringLiteral("complaintRow"));
  auto* complaint_column = new QVBoxLayout(complaint_row_);
  complaint_column->setContentsMargins(0, 0, 0, 0);
  complaint_column->setSpacing(1);
  complaint_column->addWidget(
      plain_label(tr("Came in for"), ScaledFont{TextStyle::Caption}, complaint_row_, true));
  picker_ = new ComplaintPicker(complaint_row_);
  complaint_column->addWidget(picker_, 0, Qt::AlignLeading);
  column->addWidget(complaint_row_);
  // The name line is not in the grid yet, so this call gets past the early return in arrange
  // whatever narrow_ holds.
  arrange(width());
  // The title line's parts grow and shrink with the text: side by side or stacked anew.
  follow_text_scale(this, [this](double) { arrange(width(), true); });
}

// Shows a new snapshot, which must not be null. Texts and visibility are set first and arrange is
// called last, because it measures the parts as they then are.
void ReportHeader::set_inputs(const ReportInputs& inputs) {
  const auto& s = *inputs.snapshot;
  name_->setText(QString::fromStdString(client::display_name(s)));
  name_->setToolTip(name_->text());
  brand_note_->setVisible(s.manufacturer_source ==
                          findings::snapshot::ManufacturerSource::Registry);
  on_toggle_identify_ = inputs.on_toggle_identify;
  on_contribute_ = inputs.on_contribute_profile;
  // Each button is there only while its callback is: no callback, no button.
  identify_->setVisible(static_cast<bool>(on_toggle_identify_));
  identify_->setText(identify_title(inputs.is_identifying));
  identify_->setToolTip(identify_help(inputs.quirks.identify.has_value(), inputs.is_identifying));
  contribute_->setVisible(static_cast<bool>(on_contribute_));
  // isVisibleTo asks whether the button would show if its parent did. isVisible would answer no
  // for as long as the header itself is not on screen, and the buttons would stay hidden.
  buttons_->setVisible(identify_->isVisibleTo(buttons_) || contribute_->isVisibleTo(buttons_));
  // The badge is replaced only when the severity changes. The first time badge_ is null and the
  // delete does nothing. Deleting the old badge takes it out of the grid, and the new one is not
  // in it yet, so arrange must be forced: the narrow state alone may not have changed.
  if (badge_severity_ != s.rollup) {
    delete badge_;
    badge_ = new SeverityBadge(s.rollup, this);
    badge_->setObjectName(QStringLiteral("severityBadge"));
    badge_severity_ = s.rollup;
    arrange(width(), true);
  }
  fill_facts(inputs);
  // The row needs both something to choose from and a callback to report the choice to.
  const bool complaint_shown = inputs.on_toggle_symptom && !inputs.symptom_options.empty();
  complaint_row_->setVisible(complaint_shown);
  picker_->set_inputs(inputs.symptom_options, inputs.symptoms, inputs.on_toggle_symptom,
                      inputs.on_clear_complaint);
  // The name, the buttons' titles and the facts may have changed width, so the line is measured
  // again.
  arrange(width());
}

// The facts' cells in their order: identity, counters, then lamp to taken.
std::vector<ReportHeader::FactCellText> ReportHeader::fact_cells(const ReportInputs& inputs) {
  const auto& s = *inputs.snapshot;
  const auto& quirks = inputs.quirks;
  // The order is the layout: fill_facts takes the cells four at a time, 0 to 3 and 4 to 7 above
  // the lifetime notes and 8 to 11 below them. A cell added or removed here breaks that count.
  std::vector<FactCellText> cells;
  cells.push_back({tr("Label"), field_value(shown_text(s.identity.device_label))});
  cells.push_back({tr("Software"), field_value(shown_text(s.identity.software_version_label))});
  cells.push_back({tr("Model ID"), {hex4(s.identity.info.model_id)}});
  cells.push_back({tr("Category"), {category_text(s)}});
  const std::string locale = user_locale_tag();
  struct Counter {
    const char* label;
    const char* key;
    std::optional<std::uint32_t> value;
    bool hours;
  };
  // The macro only marks the labels for the translators, under this class's context; the tr call
  // in the loop translates them. The key also becomes the cell's object name.
  const Counter counters[] = {
      {QT_TRANSLATE_NOOP("veltrix::ui::ReportHeader", "Device hours"), "device_hours",
       s.counters.device_hours, true},
      {QT_TRANSLATE_NOOP("veltrix::ui::ReportHeader", "Lamp hours"), "lamp_hours",
       s.counters.lamp_hours, true},
      {QT_TRANSLATE_NOOP("veltrix::ui::ReportHeader", "Lamp strikes"), "lamp_strikes",
       s.counters.lamp_strikes, false},
      {QT_TRANSLATE_NOOP("veltrix::ui::ReportHeader", "Power cycles"), "power_cycles",
       s.counters.power_cycles, false},
  };
  for (const Counter& counter : counters) {
    const CounterLine line =
        counter_line(counter.key, counter.value, counter.hours, s.counters, quirks, locale);
    cells.push_back({tr(counter.label), line.value, line.tooltip.value_or(QString()),
                     QString::fromLatin1(counter.key)});
  }
  // Three outcomes: the state if there is one, else "not listed" if the counters mark it as
  // unlisted, else the presentation of an absent value set here.
  CellText lamp = field_value(std::optional<std::string>());
  if (s.counters.lamp_state)
    lamp = field_value(std::optional<std::string>(s.counters.lamp_state->text()));
  else if (client::is_unlisted(s.counters, "lamp_state"))
    lamp = not_listed_value();
  cells.push_back({tr("Lamp"), lamp, {}, QStringLiteral("lamp_state")});
  cells.push_back({tr("Sub-devices"), {QString::number(s.identity.info.sub_device_count)}});
  cells.push_back({tr("RDM"), {rdm_version(s.identity.info.protocol_version)}});
  cells.push_back({tr("Taken"), {taken_text(s.taken_at_unix_ms, locale)}});
  return cells;
}

// Every text of the notes across the grid, each note's lines in order.
QStringList ReportHeader::fact_notes(const ReportInputs& inputs) {
  const auto& s = *inputs.snapshot;
  const auto& quirks = inputs.quirks;
  // This list is compared, not shown: fill_facts rebuilds the grid when it differs from the last
  // one. Every text the note widgets draw must therefore be in it, or a change to that text would
  // leave the old note standing. The fixed words mark where a group starts, so a text that moves
  // from one group to another also counts as a change.
  QStringList notes;
  if (quirks.identity) {
    notes << QStringLiteral("identity");
    if (quirks.identity->model_file) {
      notes << QString::fromStdString(*quirks.identity->model_file);
      if (const auto help = client::model_file_note(*quirks.identity))
        notes << QString::fromStdString(help->text());
    }
    for (const auto& further : client::further_notes(*quirks.identity))
      notes << QString::fromStdString(further.text());
  }
  if (s.status_unread) notes << QStringLiteral("unread") << QString::fromStdString(s.status_unread->rollup.text());
  // The same condition as in fill_facts: an empty list of notes makes no widget there and no entry
  // here.
  if (quirks.lifetime && !quirks.lifetime->notes.empty()) {
    notes << QStringLiteral("lifetime");
    for (const auto& note : quirks.lifetime->notes) notes << QString::fromStdString(note.text);
  }
  return notes;
}

void ReportHeader::fill_facts(const ReportInputs& inputs) {
  // Brings the grid up to date in one of two ways: values written into the existing cells, or
  // everything removed and built anew. The second is kept for changes in the notes or in the
  // make-up of the cells.
  std::vector<FactCellText> cells = fact_cells(inputs);
  QStringList notes = fact_notes(inputs);
  // The same notes and the same cells, a value or two new (a read again: its
  // time, a counter): those values are written into the cells in place.
  auto same_cell = [](const FactCellText& a, const FactCellText& b) {
    // Text and tooltip are left out on purpose, since they can be changed in place. Lamp hours
    // going from 1200 to 1201 keep their widget; a value that changes between primary and
    // secondary colour leads to a rebuild.
    return a.label == b.label && a.value.secondary == b.value.secondary && a.name == b.name;
  };
  // The first call has no stored cells and builds. The sizes are compared before std::equal, which
  // reads as many elements from the second range as the first one has.
  if (!fact_cells_.empty() && notes == fact_notes_ && cells.size() == fact_cells_.size() &&
      std::equal(cells.begin(), cells.end(), fact_cells_.begin(), same_cell)) {
    for (std::size_t i = 0; i < cells.size(); ++i) {
      const FactCellText& now = cells[i];
      const FactCellText& was = fact_cells_[i];
      if (now.value.text == was.value.text && now.value.accessible == was.value.accessible &&
          now.tooltip == was.tooltip)
        continue;
      // cell_widgets_ is filled in the order of the cells, so one index serves both.
      cell_widgets_[i]->set_value(now.value);
      cell_widgets_[i]->set_value_tooltip(now.tooltip);
    }
    fact_cells_ = std::move(cells);
    return;
  }
  ++fact_builds_;
  // The two lists point at widgets of the layout being cleared, so they are emptied along with it.
  clear_layout(facts_);
  fact_parts_.clear();
  cell_widgets_.clear();
  // The build below places everything in four columns, and this has to say so: place_facts returns
  // early when the count it wants equals this one. The arrange at the end of set_inputs then goes
  // down to two or one if the room is short.
  fact_columns_ = kFactColumns;
  const auto& s = *inputs.snapshot;
  const auto& quirks = inputs.quirks;
  QWidget* host = this;
  int row = 0;
  // The identity note: the model file (its note as the tooltip) and the further notes.
  if (quirks.identity) {
    auto* note = new QWidget(host);
    note->setObjectName(QStringLiteral("identityNote"));
    note->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    auto* lines = new QVBoxLayout(note);
    lines->setContentsMargins(0, 0, 0, 0);
    lines->setSpacing(2);
    if (quirks.identity->model_file) {
      QLabel* file = full_width_note(
          tr("Model file: %1").arg(QString::fromStdString(*quirks.identity->model_file)),
          ScaledFont{TextStyle::Callout}, note, false);
      if (const auto help = client::model_file_note(*quirks.identity))
        file->setToolTip(QString::fromStdString(help->text()));
      lines->addWidget(file);
    }
    for (const auto& further : client::further_notes(*quirks.identity))
      lines->addWidget(full_width_note(QString::fromStdString(further.text()),
                                       ScaledFont{TextStyle::Caption}, note, true));
    facts_->addWidget(note, row++, 0, 1, kFactColumns);
    // fact_parts_ keeps the parts in reading order, with their alignment, so that place_facts can
    // lay them out again without the inputs.
    fact_parts_.push_back({note, true, {}});
  }
  // What the rating rests on when the status messages went unread, under the badge.
  if (s.status_unread) {
    QLabel* rests = plain_label(QString::fromStdString(s.status_unread->rollup.text()),
                                ScaledFont{TextStyle::Caption}, host, true, true);
    rests->setObjectName(QStringLiteral("statusUnreadNote"));
    facts_->addWidget(rests, row++, 0, 1, kFactColumns, Qt::AlignTrailing);
    fact_parts_.push_back({rests, true, Qt::AlignTrailing});
  }
  // Runs on through all three add_row calls, so each continues where the one before it stopped.
  std::size_t next = 0;
  auto add_row = [&] {
    for (int c = 0; c < kFactColumns; ++c) {
      const FactCellText& text = cells[next++];
      auto* cell = new FieldCell(text.label, text.value, host);
      if (!text.name.isEmpty()) cell->setObjectName(text.name);
      if (!text.tooltip.isEmpty()) cell->set_value_tooltip(text.tooltip);
      facts_->addWidget(cell, row, c, Qt::AlignLeading | Qt::AlignTop);
      fact_parts_.push_back({cell, false, Qt::AlignLeading | Qt::AlignTop});
      cell_widgets_.push_back(cell);
    }
    ++row;
  };
  add_row();
  add_row();
  if (quirks.lifetime && !quirks.lifetime->notes.empty()) {
    auto* lifetime = new QWidget(host);
    lifetime->setObjectName(QStringLiteral("lifetimeNotes"));
    lifetime->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    auto* lines = new QVBoxLayout(lifetime);
    lines->setContentsMargins(0, 0, 0, 0);
    lines->setSpacing(2);
    for (const auto& note : quirks.lifetime->notes)
      lines->addWidget(full_width_note(QString::fromStdString(note.text),
                                       ScaledFont{TextStyle::Caption}, lifetime, true));
    facts_->addWidget(lifetime, row++, 0, 1, kFactColumns);
    fact_parts_.push_back({lifetime, true, {}});
  }
  add_row();
  for (int c = 0; c < kFactColumns; ++c) facts_->setColumnStretch(c, 0);
  // The column after the last one takes the spare width, which keeps the cells together at the
  // leading edge.
  facts_->setColumnStretch(kFactColumns, 1);
  // Moved only now, after add_row has read the last cell. Both are what the next call compares
  // with.
  fact_cells_ = std::move(cells);
  fact_notes_ = std::move(notes);
}

// The width the facts take in `columns` columns: each column as wide as its
// widest cell, 24 between them.
int ReportHeader::facts_width(int columns) const {
  // A worked case: cells 100, 80, 90 and 70 wide take 340 + 3 * 24 = 412 in four columns. In two,
  // the first is max(100, 90) and the second max(80, 70), so 180 + 24 = 204. The array has four
  // entries, so columns must lie between 1 and 4. A note starts the count afresh, as it does in
  // place_facts.
  int widths[kFactColumns] = {};
  int cell = 0;
  for (const FactPart& part : fact_parts_) {
    if (part.full_width) {
      cell = 0;
      continue;
    }
    int& column = widths[cell++ % columns];
    column = std::max(column, part.widget->sizeHint().width());
  }
  int width = (columns - 1) * facts_->horizontalSpacing();
  for (int c = 0; c < columns; ++c) width += widths[c];
  return width;
}

// Four columns where they fit the room (the report's width when it said
// it, else the header's own), else two: the same cells in the same order,
// each row of four as two rows of two, the notes across the grid.
void ReportHeader::place_facts(int width) {
  // A width given through set_room takes precedence over the header's own; zero or less means that
  // none was given.
  if (room_ > 0) width = room_;
  // Four, or two where four do not fit, or one where two do not either (a
  // large desktop font beside a large text size in a narrow pane).
  int columns = kFactColumns;
  // With the widths 412 and 204 from the example above, a room of 300 gives two columns and one of
  // 200 gives one. The sizes come from the cells' hints and not from the present layout, so the
  // choice does not flip back and forth.
  if (!fact_parts_.empty() && width < facts_width(kFactColumns))
    columns = width < facts_width(2) ? 1 : 2;
  if (columns == fact_columns_) return;
  fact_columns_ = columns;
  // This only takes the widgets out of the layout; they stay children of the header and are added
  // again below.
  for (const FactPart& part : fact_parts_) facts_->removeWidget(part.widget);
  int row = 0;
  int cell = 0;
  for (const FactPart& part : fact_parts_) {
    if (part.full_width) {
      // A note starts on a row of its own, so a row that is only partly filled is ended first.
      // Groups of four leave none with 1, 2 or 4 columns. In two columns, with no note above,
      // cells 0 to 7 fill rows 0 to 3 and the lifetime notes go into row 4.
      if (cell % columns != 0) ++row;
      cell = 0;
      facts_->addWidget(part.widget, row++, 0, 1, columns, part.alignment);
      continue;
    }
    facts_->addWidget(part.widget, row, cell % columns, part.alignment);
    if (++cell % columns == 0) ++row;
  }
  // The loop covers one column more than the cells use, so that the old stretch is cleared too:
  // going from four columns to two moves it from column 4 to column 2.
  for (int c = 0; c <= kFactColumns; ++c) facts_->setColumnStretch(c, c == columns ? 1 : 0);
  // The grid's height has changed with the number of rows, so the parent layout has to ask for the
  // size hint again.
  updateGeometry();
}

// Only the facts follow the room; the title line is measured against the header's own width in
// arrange.
void ReportHeader::set_room(int room) {
  if (room == room_) return;
  room_ = room;
  place_facts(width());
}

void ReportHeader::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  arrange(event->size().width());
}

// Places the facts on every call, then the title line only when it has to move: the narrow state
// flipped, the caller forces it with again, or the line is not in the grid yet.
void ReportHeader::arrange(int width, bool again) {
  place_facts(width);
  const int buttons_width = buttons_->isVisibleTo(this) ? buttons_->sizeHint().width() + 8 : 0;
  const int badge_width = badge_ ? badge_->sizeHint().width() : 0;
  // For a name 300 wide, buttons 180 and a badge 70, this is 300 + 8 + 24 + 8 + 188 + 70 = 598: at
  // 598 all stand in one row, at 597 the buttons go below. The 24 is the least width of the empty
  // column between name and buttons. Hidden buttons and a missing badge count as 0.
  const int wide_needs = name_line_->sizeHint().width() + 8 + 24 + 8 + buttons_width + badge_width;
  const bool narrow = width < wide_needs;
  if (narrow == narrow_ && !again && title_bar_->indexOf(name_line_) >= 0) return;
  narrow_ = narrow;
  // All parts are taken out before any is placed, so none keeps its old cell. The badge is null
  // until the first set_inputs.
  for (QWidget* part : {name_line_, buttons_, static_cast<QWidget*>(badge_)})
    if (part) title_bar_->removeWidget(part);
  title_bar_->addWidget(
      name_line_, 0, 0,
      narrow ? Qt::AlignLeading | Qt::AlignTop : Qt::AlignLeading | Qt::AlignVCenter);
  // Column 1 holds no widget: it takes the spare width and so pushes the badge, and the buttons
  // when they share the row, to the far end.
  title_bar_->setColumnStretch(1, 1);
  title_bar_->setColumnMinimumWidth(1, narrow ? 8 : 24);
  if (narrow) {
    if (badge_) title_bar_->addWidget(badge_, 0, 3, Qt::AlignTrailing | Qt::AlignTop);
    // The buttons get the whole second row, while the badge stays beside the name.
    title_bar_->addWidget(buttons_, 1, 0, 1, 4, Qt::AlignLeading | Qt::AlignVCenter);
  } else {
    title_bar_->addWidget(buttons_, 0, 2, Qt::AlignVCenter);
    if (badge_) title_bar_->addWidget(badge_, 0, 3, Qt::AlignTrailing | Qt::AlignVCenter);
  }
}

}  // namespace veltrix::ui
