// RigSheet: the sheet's cells, its table and the window's ties to the model's sheet.

#include "veltrix/ui/rig/rig_sheet.hpp"

#include <QtCore/QTimer>
#include <QtGui/QCloseEvent>
#include <QtGui/QFontMetrics>
#include <QtGui/QShortcut>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QStyle>
#include <QtWidgets/QStyleOptionHeader>
#include <QtWidgets/QTableWidget>
#include <QtWidgets/QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "veltrix/appmodel/core_facts.hpp"
#include "veltrix/appmodel/model_services.hpp"
#include "veltrix/appmodel/reading/readings.hpp"
#include "veltrix/appmodel/rig/rig_model.hpp"
#include "veltrix/client/records/rig_row.hpp"
#include "veltrix/ui/rig/locale_text.hpp"
#include "veltrix/ui/toolbox/cut_cell_tips.hpp"
#include "veltrix/ui/toolbox/body_scroll.hpp"
#include "veltrix/ui/toolbox/elided_label.hpp"
#include "veltrix/ui/toolbox/locale_lists.hpp"
#include "veltrix/ui/toolbox/item_look.hpp"
#include "veltrix/ui/toolbox/severity_dot.hpp"
#include "veltrix/ui/toolbox/sheet_placement.hpp"
#include "veltrix/ui/toolbox/symbol_icon.hpp"
#include "veltrix/ui/toolbox/text_columns.hpp"
#include "veltrix/ui/toolbox/text_size_root.hpp"
#include "veltrix/ui/toolbox/view_font.hpp"
#include "veltrix/ui/toolbox/view_parts.hpp"
#include "veltrix/ui/toolbox/window_fit.hpp"

namespace veltrix::ui {
namespace {

QLabel* rig_caption(const QString& text, const QString& name, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(name);
  label->setTextFormat(Qt::PlainText);
  label->setWordWrap(true);
  scale_font(label, ScaledFont{TextStyle::Caption});
  use_secondary_text(label);
  return label;
}

// The sheet's lowest height, in lines of its body text: its header, the
// table's head and two rows and the buttons, below the content's own height.
constexpr int kMinimumLines = 12;

// The header's height at `scale` (its frame included): its tallest title's
// section as the style draws it in the body at that scale, taken from the
// font rather than the header's own hint, which may hold the old font yet.
int header_height(const QTableWidget* table, double scale) {
  const QHeaderView* header = table->horizontalHeader();
  QStyleOptionHeader option;
  option.initFrom(header);
  option.fontMetrics = QFontMetrics(ScaledFont{TextStyle::Body}.font(scale));
  option.text = table->horizontalHeaderItem(0) ? table->horizontalHeaderItem(0)->text() : QStringLiteral("X");
  const int section = table->style()->sizeFromContents(QStyle::CT_HeaderSection, &option, QSize(), header).height();
  return section + 2 * table->frameWidth();
}

QTableWidgetItem* table_cell(const QString& text, const ScaledFont& font, double scale) {
  auto* item = new QTableWidgetItem(text);
  item->setFlags(Qt::ItemIsEnabled);
  return scaled_item(item, font, scale);
}

// The table of the rows, its columns sized at the window's text scale.
QTableWidget* rig_table(const appmodel::RigState& state, QWidget* parent) {
  const QStringList titles{RigSheet::tr("Address"), RigSheet::tr("Unit"),    RigSheet::tr("Model"),
                           RigSheet::tr("UID"),     RigSheet::tr("Mode"),    RigSheet::tr("Hours"),
                           RigSheet::tr("Sensors"), RigSheet::tr("Verdict")};
  auto* table = new QTableWidget(static_cast<int>(state.rows.size()), titles.size(), parent);
  table->setTabKeyNavigation(false);  // Tab goes on to the next control
  table->setObjectName(QStringLiteral("rigTable"));
  table->setHorizontalHeaderLabels(titles);
  table->verticalHeader()->hide();
  table->setSelectionMode(QAbstractItemView::NoSelection);
  table->setEditTriggers(QAbstractItemView::NoEditTriggers);
  table->setSortingEnabled(false);
  const double scale = text_scale_of(parent);
  table->verticalHeader()->setDefaultSectionSize(rig_row_height(scale));
  const ScaledFont digits{TextStyle::Body, std::nullopt, false, true};
  const ScaledFont body{TextStyle::Body};
  const ScaledFont mono{TextStyle::Caption, std::nullopt, true};
  for (int r = 0; r < static_cast<int>(state.rows.size()); ++r) {
    const auto& row = state.rows[static_cast<std::size_t>(r)];
    table->setItem(r, 0, table_cell(rig_address(row), digits, scale));
    table->setItem(r, 1, table_cell(QString::fromStdString(client::title(row)), body, scale));
    table->setItem(r, 2, table_cell(QString::fromStdString(row.model.value_or("")), body, scale));
    table->setItem(r, 3, table_cell(QString::fromStdString(client::id(row)), mono, scale));
    QString mode;
    if (row.personality_name)
      mode = QString::fromStdString(*row.personality_name);
    else if (row.personality != 0)
      mode = QString::number(row.personality);
    table->setItem(r, 4, table_cell(mode, body, scale));
    QTableWidgetItem* hours = table_cell(
        row.device_hours ? QString::number(*row.device_hours) : QString(), digits, scale);
    if (std::find(row.lifetime.begin(), row.lifetime.end(), "device_hours") != row.lifetime.end())
      hours->setToolTip(RigSheet::tr("The unit's lifetime count; its own counter was reset or is not the total"));
    table->setItem(r, 5, hours);
    QTableWidgetItem* sensors = table_cell(rig_sensors(row), digits, scale);
    table->setItem(r, 6, sensors);
    // In the caution colour of the look in use, followed as the desktop changes it.
    if (row.sensors_out >= 1)
      follow_item_text(table, table->model()->index(r, 6), severity_mark(SeverityColour::Caution));
    auto* verdict = new QWidget(table);
    verdict->setObjectName(QStringLiteral("verdict"));
    auto* line = new QHBoxLayout(verdict);
    line->setContentsMargins(4, 0, 4, 0);
    line->setSpacing(6);
    // As much larger as the notes beside it, as every dot.
    line->addWidget(new SeverityDot(row.rollup, verdict));
    const QString notes = QString::fromStdString(row.notes.value_or(""));
    // Cut with an ellipsis where the column is narrower than the notes; whole in the tooltip.
    auto* words = new ElidedLabel(verdict);
    words->setObjectName(QStringLiteral("verdictNotes"));
    words->setTextFormat(Qt::PlainText);
    // Wanting its notes whole (the column measures them), shrinking to an ellipsis.
    words->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    words->setText(notes);
    words->setToolTip(notes);
    line->addWidget(words, 1);
    table->setCellWidget(r, 7, verdict);
  }
  scale_item_fonts(table);
  const std::size_t rows = state.rows.size();
  follow_text_scale(table, [table, rows](double s) {
    // Rows as tall as a line of their text, the table as tall as they are.
    const int row = rig_row_height(s);
    const int header = header_height(table, s);
    table->verticalHeader()->setDefaultSectionSize(row);
    table->setMinimumHeight(rig_table_height(0, row, header));
    table->setMaximumHeight(rig_table_height(rows, row, header));
  });
  // Every column as wide as its texts, ideally as many letters of the font
  // in use as below; the unit, model, mode and the verdict's notes take what
  // is left. Short of room, the notes give way first, down to their first
  // words (18 letters: the verdict is what the sheet is read for), then the
  // unit, model and mode, each cut with its tooltip; then the heads of the
  // address, the id, the hours and the sensors down to their cells, the
  // notes to their head, then the names to their first letters (never to
  // one: short of that room the table scrolls sideways).
  fit_columns_to_texts(table, {{9},
                               {24, true, GivesWay::Name},
                               {24, true, GivesWay::Name},
                               {15},
                               {18, true, GivesWay::Name},
                               {8},
                               {13},
                               {18, true, GivesWay::First}});
  show_cut_cells_whole(table);
  table->horizontalHeader()->setTextElideMode(Qt::ElideRight);
  // As tall as its rows where the window has the room: it takes the window's spare height.
  table->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
  return table;
}

}  // namespace

QString rig_address(const tasks::rig::RigRow& row) {
  if (!row.dmx_address) return QStringLiteral("—");
  if (!row.universe) return QString::number(*row.dmx_address);
  return QStringLiteral("%1.%2").arg(row.universe->value()).arg(*row.dmx_address, 3, 10, QLatin1Char('0'));
}

QString rig_sensors(const tasks::rig::RigRow& row) {
  if (row.sensors == 0) return {};
  if (row.sensors_out < 1) return QString::number(row.sensors);
  return RigSheet::tr("%1 of %2 out").arg(row.sensors_out).arg(row.sensors);
}

int rig_row_height(double scale) {
  const int line = QFontMetrics(ScaledFont{TextStyle::Body}.font(scale)).height();
  return line + 2 * static_cast<int>(std::lround(line * 3.0 / 8.0));
}

int rig_table_height(std::size_t rows, int row, int header) {
  return static_cast<int>(std::max<std::size_t>(2, rows)) * row + header;
}

QString rig_header(const appmodel::RigState& state, bool rig) {
  if (state.read_every) return RigSheet::tr("Every unit read just now, those left alone included");
  const auto count = static_cast<long long>(state.rows.size());
  const QString units = inflected(count, RigSheet::tr("%1 unit"), RigSheet::tr("%1 units")).arg(count);
  return rig ? RigSheet::tr("%1, by universe and then DMX address").arg(units)
             : RigSheet::tr("%1, in DMX address order").arg(units);
}

RigSheet::RigSheet(const appmodel::CoreFacts& facts, const appmodel::Readings& readings, appmodel::RigModel& rig,
                   const appmodel::ModelServices& services, QWidget* parent)
    : QWidget(parent),
      facts_(facts),
      readings_(readings),
      rig_(rig),
      services_(services),
      had_rig_(rig.rig().has_value()),
      taken_(taken_times()) {
  setObjectName(QStringLiteral("rig-sheet"));
  setWindowTitle(tr("Rig Sheet"));
  setMinimumWidth(860);
  // 1040 wide at the text size (its columns grow with the text), within the
  // screen; 480 high, and at a larger text as much higher as its content
  // asks, up to 480 at the text size: a sheet of a few rows is not left
  // mostly empty below them.
  follow_text_scale(this, [this](double scale) {
    hold_minimum_height(scale);
    if (scale == 1.0 && !isVisible()) return;  // the window's own default size
    const int wanted = side_for_text(1040, scale);
    const WindowFit* fit = window_fit_of(this);
    resize(fit ? fit->width_within(wanted) : wanted, height());
    // The content's texts take the new size in the same turn, each as it
    // follows the scale: its height is asked once they all have.
    QTimer::singleShot(0, this, [this, scale] {
      const int tallest = side_for_text(480, scale);
      resize(width(), std::max(480, std::min(tallest, content_height(scale))));
    });
  });
  root_ = new QVBoxLayout(this);
  root_->setContentsMargins(0, 0, 0, 0);
  scroll_ = new BodyScroll(QStringLiteral("rigScroll"), this);
  root_->addWidget(scroll_);
  // Save… in this window; the main window's Ctrl+S stays the main window's.
  auto* save = new QShortcut(QKeySequence::Save, this);
  save->setContext(Qt::WindowShortcut);
  connect(save, &QShortcut::activated, this, [this] {
    if (rig_.rig() && !rig_.rig()->rows.empty())
      rig_.save_rig();
  });
  connect(&rig_, &appmodel::RigModel::rig_changed, this, &RigSheet::rig_changed);
  connect(&facts_, &appmodel::CoreFacts::rig_connection_changed, this, &RigSheet::rebuild);
  connect(&readings_, &appmodel::Readings::snapshots_changed, this, &RigSheet::reports_changed);
  rebuild();
}

std::map<std::string, std::uint64_t> RigSheet::taken_times() const {
  std::map<std::string, std::uint64_t> times;
  for (const auto& [uid, snapshot] : readings_.snapshots())
    if (snapshot) times[uid] = snapshot->taken_at_unix_ms;
  return times;
}

int RigSheet::content_height(double scale) const {
  if (!content_ || !content_->layout()) return 0;
  const auto* table = content_->findChild<QTableWidget*>(QStringLiteral("rigTable"));
  const int others = content_->layout()->sizeHint().height() - (table ? table->sizeHint().height() : 0);
  const std::size_t rows = rig_.rig() ? rig_.rig()->rows.size() : 0;
  return others + (table ? rig_table_height(rows, rig_row_height(scale), header_height(table, scale)) : 0);
}

void RigSheet::hold_minimum_height(double scale) {
  const int lines = kMinimumLines * QFontMetrics(ScaledFont{TextStyle::Body}.font(scale)).height();
  // Within the room inside the window's frame (a lower sheet scrolls), as
  // the window's fit holds it as it shows, and at every text size and font after.
  const QMargins frame = window_frame_margins(this);
  const int room = screen_room(this).height() - frame.top() - frame.bottom();
  setMinimumHeight(room > 0 ? std::min(lines, room) : lines);
}

void RigSheet::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (!rig_.rig()) QTimer::singleShot(0, this, &QWidget::close);
}

void RigSheet::closeEvent(QCloseEvent* event) {
  // Closing the window drops the sheet.
  if (rig_.rig()) rig_.close_rig();
  QWidget::closeEvent(event);
}

void RigSheet::rig_changed() {
  const bool has = rig_.rig().has_value();
  if (had_rig_ && !has) {
    had_rig_ = false;
    close();
    return;
  }
  had_rig_ = has;
  rebuild();
}

void RigSheet::reports_changed() {
  auto now = taken_times();
  if (now == taken_) return;
  taken_ = std::move(now);
  rig_.refresh_rig();
}

void RigSheet::rebuild() {
  if (QWidget* old = scroll_->takeWidget()) old->deleteLater();
  content_ = new QWidget;
  content_->setObjectName(QStringLiteral("rigContent"));
  scroll_->hold(content_);
  if (!rig_.rig()) return;
  const appmodel::RigState& state = *rig_.rig();
  auto* column = new QVBoxLayout(content_);
  column->setContentsMargins(20, 20, 20, 20);
  column->setSpacing(12);

  auto* header = new QHBoxLayout;
  header->setSpacing(10);
  const PaletteColour accent = [](const QPalette& p) { return p.color(QPalette::Highlight); };
  auto* icon = new SymbolImage(QStringLiteral("tablecells"), accent, 22, content_);
  header->addWidget(icon, 0, Qt::AlignTop);
  header->addWidget(
      rig_caption(rig_header(state, facts_.rig_connected()), QStringLiteral("rigHeader"), content_),
      1);
  column->addLayout(header);

  if (state.rows.empty()) {
    column->addSpacing(24);
    auto* none = new QLabel(tr("No reports yet. Read Every Unit for Rig Sheet… reads every unit on the line, and the "
                               "sheet will have something to say."),
                            content_);
    none->setObjectName(QStringLiteral("noReports"));
    none->setWordWrap(true);
    column->addWidget(none);
    column->addSpacing(24);
  } else {
    // The rows take the spare height before the foot's stretch, as far as they reach.
    column->addWidget(rig_table(state, content_), 100);
    column->addWidget(rig_caption(
        tr("The sensors were read as each unit was, with nothing driven by the bench: good for "
           "comparing units with each other, not for how one behaves under load. Save… writes "
           "every reading beside the sheet, one row each."),
        QStringLiteral("sensorsNote"), content_));
  }
  if (!state.unreported.empty()) {
    QStringList titles;
    for (const auto& unit : state.unreported) titles << QString::fromStdString(unit.title());
    column->addWidget(rig_caption(
        tr("Not in the sheet, with no report this session: %1. Read Every Unit for Rig Sheet… "
           "reads them.")
            .arg(locale_list(titles)),
        QStringLiteral("unreported"), content_));
  }
  auto* buttons = new QHBoxLayout;
  auto* copy = new QPushButton(tr("Copy"), content_);
  copy->setObjectName(QStringLiteral("copyRig"));
  copy->setEnabled(!state.csv.empty());
  connect(copy, &QPushButton::clicked, this, [this] {
    if (rig_.rig() && !rig_.rig()->csv.empty())
      services_.platform->copy_to_clipboard(
          QString::fromStdString(rig_.rig()->csv));
  });
  buttons->addWidget(copy);
  buttons->addStretch(1);
  auto* save = new QPushButton(tr("Save…"), content_);
  save->setObjectName(QStringLiteral("saveRig"));
  save->setToolTip(QKeySequence(QKeySequence::Save).toString(QKeySequence::NativeText));
  save->setEnabled(!state.rows.empty());
  connect(save, &QPushButton::clicked, this, [this] { rig_.save_rig(); });
  buttons->addWidget(save);
  column->addLayout(buttons);
  column->addStretch(1);
  // Asked once its texts have their fonts, as at a change of the text size.
  QTimer::singleShot(0, this, &RigSheet::grow_for_content);
}

void RigSheet::grow_for_content() {
  const double scale = text_scale_of(this);
  const int wanted = std::min(side_for_text(480, scale), content_height(scale));
  if (wanted <= height()) return;
  const int grow = wanted - height();
  resize(width(), wanted);
  // Shown, it stays centred where it stood (over the main window), within the screen.
  if (isVisible()) move(pos().x(), std::max(screen_room(this).top(), pos().y() - grow / 2));
}

}  // namespace veltrix::ui
