// PidLibrarySheet: header, stale notice, tables and detail, model files,
// left-out and unreadable files, source, folders and buttons.

#include "veltrix/ui/library/pid_library_sheet.hpp"

#include <QtCore/QAbstractTableModel>
#include <QtGui/QPainter>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QStyledItemDelegate>
#include <QtWidgets/QTableView>
#include <QtWidgets/QVBoxLayout>
#include <algorithm>

#include "library/sheet_heading.hpp"
#include "library/table_cell.hpp"
#include "veltrix/appmodel/library/library_model.hpp"
#include "veltrix/appmodel/model_services.hpp"
#include "veltrix/appmodel/pids/pid_library_repository.hpp"
#include "veltrix/ui/library/pid_library_texts.hpp"
#include "veltrix/ui/toolbox/clear_layout.hpp"
#include "veltrix/ui/toolbox/elided_label.hpp"
#include "veltrix/ui/toolbox/link_button.hpp"
#include "veltrix/ui/toolbox/plain_label.hpp"
#include "veltrix/ui/toolbox/severity_dot.hpp"
#include "veltrix/ui/toolbox/severity_palette.hpp"
#include "veltrix/ui/toolbox/sheet_formats.hpp"
#include "veltrix/ui/toolbox/symbol_icon.hpp"
#include "veltrix/ui/toolbox/tinted_ground.hpp"
#include "veltrix/ui/toolbox/data_folder_text.hpp"

namespace veltrix::ui {
namespace {

// Shows the PID library's inventory: its tables with the selected one's parameters, the model
// files, what was left out or unreadable, and the folders. The model owns the state, and its
// signals lead to refresh, which rebuilds the content only for another inventory and the detail
// only for another selection. A click in the table goes to the model first and reaches the detail
// through refresh. The sheet keeps its own hold on the inventory in shown_, because the parameter
// grid reads straight from it while drawing.
constexpr int kPidLibraryWidth = 940;
const ScaledFont kCaption{TextStyle::Caption};
const ScaledFont kCaptionBold{TextStyle::Caption, QFont::DemiBold};

QString library_sheet_text(const std::string& text) { return QString::fromStdString(text); }

void use_caution(QWidget* widget) {
  // Starts from the widget's own palette, so its other colours stay. Text is set from the
  // WindowText just stored, which keeps the two roles equal whichever one the widget draws with.
  // The colour is worked out here once and set as a fixed value.
  QPalette palette = widget->palette();
  palette.setColor(QPalette::WindowText, severity_colour(SeverityColour::Caution, palette));
  palette.setColor(QPalette::Text, palette.color(QPalette::WindowText));
  widget->setPalette(palette);
}

QLabel* caution_label(const QString& text, ScaledFont font, QWidget* parent, bool wraps = false) {
  QLabel* label = plain_label(text, font, parent, false, wraps);
  use_caution(label);
  return label;
}

// A leading stack of a semibold caption title and what follows it.
QVBoxLayout* section(QVBoxLayout* into, const QString& title, const char* name, QWidget* parent) {
  // The box goes into the outer column and the box's inner column is returned, so what a caller
  // adds lands under the title. Widgets made with another parent move into the box when they are
  // added to that column.
  auto* box = new QWidget(parent);
  box->setObjectName(QString::fromLatin1(name));
  auto* column = new QVBoxLayout(box);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(4);
  column->addWidget(plain_label(title, kCaptionBold, box));
  into->addWidget(box);
  return column;
}


// One row of the parameter grid, in points.
constexpr int kPidRowHeight = 18;

// The selected table's parameters, four to a row, each cell one parameter:
// its name as the text, its PID and whether it is overridden as roles. It
// reads the sheet's own copy of the table (which outlives the grid) as cells
// are drawn: nothing is made per parameter beforehand.
class PidGridModel final : public QAbstractTableModel {
 public:
  // Custom roles start at Qt::UserRole, above those Qt uses itself. PidCellDelegate reads both, so
  // the two classes have to agree on what they carry.
  static constexpr int kPidRole = Qt::UserRole;
  static constexpr int kOverriddenRole = Qt::UserRole + 1;

  // The table is kept by reference, but the overridden PIDs are copied, since they are put in
  // another order here and the table is const.
  PidGridModel(const knowledge::library::LoadedTable& table, QObject* parent)
      : QAbstractTableModel(parent), table_(table), overridden_(table.overridden) {
    // Looked up sorted: a table of thousands may have thousands overridden.
    std::sort(overridden_.begin(), overridden_.end());
  }
  int rowCount(const QModelIndex& parent) const override {
    // Rounds up so that a part-filled last row counts: 9 parameters give (9 + 3) / 4 = 3 rows, 8
    // give 2 and none gives 0. A valid parent has no rows because the model is flat.
    return parent.isValid() ? 0 : static_cast<int>((table_.pids.size() + kColumns - 1) / kColumns);
  }
  int columnCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : kColumns; }
  QVariant data(const QModelIndex& index, int role) const override {
    // Parameters run across and then down, so row 2, column 1 is entry 2 × 4 + 1 = 9. With 9
    // parameters the last row holds entry 8 alone, and its other three cells fail the bounds test
    // below and stay empty. An invalid index gives a meaningless number here, which is why it is
    // tested before the number is used.
    const auto at = static_cast<std::size_t>(index.row()) * kColumns + static_cast<std::size_t>(index.column());
    if (!index.isValid() || at >= table_.pids.size()) return {};
    const auto& entry = table_.pids[at];
    switch (role) {
      case Qt::DisplayRole:
      // The tooltip carries the full name, since the delegate may cut it short in the cell.
      case Qt::ToolTipRole:
        return library_sheet_text(entry.name);
      case kPidRole:
        return hex4(entry.pid);
      case kOverriddenRole:
        // Relies on the constructor's sort; binary_search on an unsorted list would miss entries.
        return std::binary_search(overridden_.begin(), overridden_.end(), entry.pid);
      default:
        return {};
    }
  }
  Qt::ItemFlags flags(const QModelIndex& index) const override {
    // Enabled without being selectable, so a cell can show its tooltip but takes no selection.
    return index.isValid() ? Qt::ItemIsEnabled : Qt::NoItemFlags;
  }

 private:
  static constexpr int kColumns = 4;
  const knowledge::library::LoadedTable& table_;
  std::vector<std::uint16_t> overridden_;
};

// Draws a grid cell as the sheet's rows read: the PID in monospaced digits
// and the secondary colour, the name on one line (elided), and
// "overridden" in the caution colour when a later file names it too.
class PidCellDelegate final : public QStyledItemDelegate {
 public:
  // Fonts, colours and the translated word are settled once here, because paint runs for each
  // visible cell on each redraw. The word is looked up through PidLibrarySheet::tr to stay in the
  // sheet's translation context. A later change of scale or palette needs a new delegate.
  PidCellDelegate(double scale, QColor secondary, QColor caution, QObject* parent)
      : QStyledItemDelegate(parent),
        mono_(ScaledFont{TextStyle::Caption, std::nullopt, true}.font(scale)),
        caption_(kCaption.font(scale)),
        small_(ScaledFont{TextStyle::Caption2}.font(scale)),
        secondary_(secondary),
        caution_(caution),
        overridden_(PidLibrarySheet::tr("overridden")) {}

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    // An empty PID marks a cell past the last parameter, and nothing is drawn there.
    const QString pid = index.data(PidGridModel::kPidRole).toString();
    if (pid.isEmpty()) return;
    // The view uses the same painter for the next cells, so the font and pen set here must be
    // undone. The early return above comes before the save and needs no restore.
    painter->save();
    // Leaves 8 pixels at the right, so the text doesn't run up against the next cell.
    QRect room = option.rect.adjusted(0, 0, -8, 0);
    // Draws one text at the left of the remaining room and then moves that left edge past it, plus
    // a gap of 6. The order of the calls is therefore the order on screen.
    const auto piece = [&](const QString& text, const QFont& font, const QColor& colour, bool elide) {
      const QFontMetrics metrics(font);
      const QString shown = elide ? metrics.elidedText(text, Qt::ElideRight, room.width()) : text;
      painter->setFont(font);
      painter->setPen(colour);
      painter->drawText(room, Qt::AlignLeft | Qt::AlignVCenter, shown);
      room.setLeft(room.left() + metrics.horizontalAdvance(shown) + 6);
    };
    piece(pid, mono_, secondary_, false);
    const bool overridden = index.data(PidGridModel::kOverriddenRole).toBool();
    // The mark's width is held back before the name is elided, so a long name can't push it out.
    // In a cell 210 wide, 202 is usable; a PID 30 wide leaves 166, and a mark of 50 holds back 56,
    // so the name gets 110.
    const int mark = overridden ? QFontMetrics(small_).horizontalAdvance(overridden_) + 6 : 0;
    room.setRight(room.right() - mark);
    piece(index.data(Qt::DisplayRole).toString(), caption_, option.palette.color(QPalette::Text), true);
    if (overridden) {
      // Gives back the room held for the mark, which then follows directly after the name. In the
      // example a name filling its 110 uses 116 with the gap, and exactly 50 remains for the mark.
      room.setRight(room.right() + mark);
      piece(overridden_, small_, caution_, false);
    }
    painter->restore();
  }
  // The size is the same for any cell, so asking for it never touches the data. The width matches
  // the grid's minimum column width.
  QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override { return {210, kPidRowHeight}; }

 private:
  QFont mono_;
  QFont caption_;
  QFont small_;
  QColor secondary_;
  QColor caution_;
  QString overridden_;
};

}  // namespace

// Builds what stays for the sheet's lifetime: header, busy bar, stale notice, an empty content
// area and the buttons. What depends on the inventory is left to rebuild, which refresh calls once
// there is one.
PidLibrarySheet::PidLibrarySheet(const appmodel::CoreFacts& facts, appmodel::LibraryModel& library,
                                 const appmodel::ModelServices& services,
                                 std::function<void(const QString&)> open_help, QWidget* parent)
    : SheetFrame(tr("PID Library"), std::nullopt, parent, kPidLibraryWidth),
      facts_(facts),
      library_(library),
      services_(services) {
  setObjectName(QStringLiteral("pidLibrarySheet"));
  QHBoxLayout* header = symbol_heading(
      this, QStringLiteral("tablecells"),
      tr("Names for the manufacturer parameters fixtures don't describe themselves. One file per brand."));
  auto* lines = new QVBoxLayout;
  lines->setSpacing(2);
  version_ = plain_label(QString(), ScaledFont{TextStyle::Callout, std::nullopt, false, true}, this);
  version_->setObjectName(QStringLiteral("pidVersionLine"));
  version_->setAlignment(Qt::AlignRight);
  check_ = plain_label(QString(), kCaption, this, true);
  check_->setObjectName(QStringLiteral("pidCheckLine"));
  check_->setAlignment(Qt::AlignRight);
  lines->addWidget(version_);
  lines->addWidget(check_);
  header->addLayout(lines);
  set_help(QStringLiteral("pid-library"), std::move(open_help));

  loading_ = new QWidget(this);
  loading_->setObjectName(QStringLiteral("pidLoading"));
  auto* loading_row = new QHBoxLayout(loading_);
  loading_row->setContentsMargins(0, 24, 0, 24);
  auto* spinner = new QProgressBar(loading_);
  // A range from 0 to 0 makes Qt show a moving bar with no percentage, as the length of the
  // loading isn't known.
  spinner->setRange(0, 0);
  spinner->setTextVisible(false);
  spinner->setFixedWidth(60);
  loading_row->addStretch(1);
  loading_row->addWidget(spinner);
  loading_row->addStretch(1);
  body()->addWidget(loading_);

  stale_ = new QWidget(this);
  stale_->setObjectName(QStringLiteral("pidStale"));
  auto* stale_row = new QHBoxLayout(stale_);
  stale_row->setContentsMargins(0, 0, 0, 0);
  stale_row->setSpacing(6);
  stale_row->addWidget(new SymbolImage(QStringLiteral("clock.badge.exclamationmark"),
                                       severity_mark(SeverityColour::Caution), 14, stale_),
                       0, Qt::AlignTop);
  stale_text_ = caution_label(QString(), ScaledFont{TextStyle::Callout}, stale_, true);
  stale_text_->setObjectName(QStringLiteral("pidStaleNotice"));
  stale_row->addWidget(stale_text_, 1);
  body()->addWidget(stale_);

  // Only the frame of the content is made here. Its layout stays for good, and rebuild empties and
  // refills it.
  content_ = new QWidget(this);
  content_->setObjectName(QStringLiteral("pidContent"));
  auto* content_column = new QVBoxLayout(content_);
  content_column->setContentsMargins(0, 0, 0, 0);
  content_column->setSpacing(12);
  body()->addWidget(content_);

  cancel_button()->hide();
  update_ = add_leading_button(tr("Update PID Library…"));
  update_->setObjectName(QStringLiteral("pidUpdate"));
  reveal_ = add_leading_button(tr("Reveal in File Manager"));
  reveal_->setObjectName(QStringLiteral("pidReveal"));
  counts_ = plain_label(QString(), kCaption, this, true);
  counts_->setObjectName(QStringLiteral("pidCounts"));
  button_row()->insertWidget(3, counts_);  // after the leading buttons and the flexible space
  QPushButton* done = add_default_button(tr("Done"));
  done->setObjectName(QStringLiteral("pidDone"));
  connect(update_, &QPushButton::clicked, &library_,
          [library = &library_] { library->check_pid_library_now(); });
  connect(reveal_, &QPushButton::clicked, this, &PidLibrarySheet::reveal_selected_or_folder);
  // Done only tells the model; nothing in this handler closes the widget.
  connect(done, &QPushButton::clicked, &library_,
          [library = &library_] { library->close_pid_library_sheet(); });

  for (auto signal : {&appmodel::LibraryModel::pid_library_sheet_changed,
                      &appmodel::LibraryModel::pid_library_stale_changed,
                      &appmodel::LibraryModel::pid_library_offer_changed})
    connect(&library_, signal, this, &PidLibrarySheet::refresh);
  connect(&facts_, &appmodel::CoreFacts::busy_changed, this, &PidLibrarySheet::refresh);
  // The state may already be there before the signals were connected, so the first fill doesn't
  // wait for one.
  refresh();
}

// Safe to call on any change, however small: texts and visibility are set again each time, while
// the costly parts are guarded by comparing with shown_ and shown_expanded_.
void PidLibrarySheet::refresh() {
  const auto& state = library_.pid_library_sheet();
  // With no sheet state there is nothing to show, and the widgets keep what they had.
  if (!state) return;
  // The inventory is null while it loads, so the line's text function has to accept a null
  // pointer.
  version_->setText(pid_version_line(state->inventory.get()));
  check_->setText(pid_check_line(state->checked_at));
  const bool loaded = state->inventory != nullptr;
  loading_->setVisible(!loaded);
  const auto stale = library_.pid_library_stale_text();
  // The notice waits for the inventory, so the busy bar never stands beside it.
  stale_->setVisible(loaded && stale.has_value());
  stale_text_->setText(stale ? library_sheet_text(*stale) : QString());
  content_->setVisible(loaded);
  // Compares pointers, not contents: a new listing rebuilds the content even if it says the same,
  // and a change made inside the same object would go unnoticed.
  if (loaded && state->inventory != shown_) {
    shown_ = state->inventory;
    // The rebuilt detail starts empty, so what was expanded before no longer counts as shown.
    shown_expanded_.reset();
    rebuild(*shown_);
  }
  // The second test covers a fresh rebuild with nothing selected: expanded and shown_expanded_ are
  // then both empty and compare equal, yet the hint still has to be made. Loaded content has been
  // through rebuild, so detail_ exists here.
  if (loaded && (state->expanded != shown_expanded_ || !detail_->layout()->count())) refresh_detail(*state);
  // An offer already waiting also disables the button, since checking again would add nothing
  // until it is answered.
  update_->setEnabled(!facts_.busy() && !library_.pid_library_offer());
  reveal_->setEnabled(loaded);
  // No counts hides the label altogether; its text is cleared too, so old numbers don't linger.
  const auto counts = loaded ? pid_counts_text(*state->inventory) : std::nullopt;
  counts_->setVisible(counts.has_value());
  counts_->setText(counts.value_or(QString()));
}

// Throws away the whole content and makes it again from the inventory, in the order it stands on
// the sheet. It leaves detail_ empty, so refresh_detail has to follow, as it does in refresh.
// Scale and colours are read once here and hold until the next rebuild.
void PidLibrarySheet::rebuild(const knowledge::library::Inventory& inventory) {
  auto* column = static_cast<QVBoxLayout*>(content_->layout());
  // The old table's selection goes with it, never into the model.
  if (table_) table_->disconnect(this);
  clear_layout(column);
  // Cleared because an inventory without tables makes no new one. refresh_detail and
  // select_from_table both test it before use.
  table_ = nullptr;
  const double s = text_scale_of(this);
  const QColor secondary = secondary_text(palette());
  const QColor caution = severity_colour(SeverityColour::Caution, palette());

  if (!inventory.tables.empty()) {
    table_ = new QTableWidget(static_cast<int>(inventory.tables.size()), 6, content_);
    table_->setObjectName(QStringLiteral("pidTables"));
    table_->setHorizontalHeaderLabels({tr("Brand"), tr("ID"), tr("File"), tr("Where"), tr("PIDs"), tr("In effect")});
    table_->verticalHeader()->hide();
    table_->verticalHeader()->setDefaultSectionSize(24);
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setSelectionMode(QAbstractItemView::SingleSelection);
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->setFixedHeight(pid_tables_height(static_cast<int>(inventory.tables.size())));
    const int widths[] = {220, 64, 200, 90, 48, 170};
    // The widths are for a text scale of 1: at 1.25 the first column becomes 275 and the second
    // 80.
    for (int c = 0; c < 6; ++c) table_->setColumnWidth(c, static_cast<int>(widths[c] * s));
    // The last column takes up the room left over, so its 170 is only a starting width.
    table_->horizontalHeader()->setStretchLastSection(true);
    const QFont caption = kCaption.font(s);
    const QFont mono = ScaledFont{TextStyle::Caption, std::nullopt, true}.font(s);
    // Row r shows tables[r], and sorting is not switched on. select_from_table and refresh_detail
    // turn rows into tables and back by that position, so sorting the view would break both.
    for (int r = 0; r < static_cast<int>(inventory.tables.size()); ++r) {
      const auto& t = inventory.tables[static_cast<std::size_t>(r)];
      table_->setItem(r, 0, table_cell(library_sheet_text(t.manufacturer), source_help(t.source)));
      table_->setItem(r, 1, table_cell(hex4(t.manufacturer_id), {}, secondary, mono));
      table_->setItem(r, 2, table_cell(library_sheet_text(t.file), library_sheet_text(t.path)));
      if (t.origin == knowledge::library::TableOrigin::Downloaded)
        table_->setItem(r, 3,
                        table_cell(origin_text(t.origin),
                             tr("In your data folder (%1) — fetched by an update, or put there by "
                                "hand. Loaded over the app's own copy.")
                                 .arg(data_folder_text()),
                             std::nullopt, caption));
      else
        table_->setItem(r, 3,
                        table_cell(origin_text(t.origin),
                             tr("Shipped inside the app. Read-only, and overridden by a downloaded file of the same "
                                "brand."),
                             secondary, caption));
      table_->setItem(r, 4, table_cell(QString::number(t.pids.size()), {}, secondary));
      // One call gives the text, its help and whether it deserves the caution colour, so the three
      // always belong to the same finding.
      const InEffect effect = in_effect(t);
      table_->setItem(r, 5, table_cell(effect.text, effect.help, effect.caution ? caution : secondary, caption));
    }
    // Passes the user's choice on to the model. refresh_detail blocks this signal while it sets
    // the selection itself.
    connect(table_, &QTableWidget::itemSelectionChanged, this, &PidLibrarySheet::select_from_table);
    column->addWidget(table_);
  } else {
    auto* empty = new QWidget(content_);
    empty->setObjectName(QStringLiteral("pidNoTables"));
    auto* texts = new QVBoxLayout(empty);
    texts->setContentsMargins(0, 20, 0, 20);
    texts->setSpacing(4);
    texts->addWidget(plain_label(tr("No PID tables on this bench."), ScaledFont{TextStyle::Body}, empty));
    texts->addWidget(plain_label(tr("Every manufacturer parameter will show as raw hex unless the fixture describes "
                                    "it itself. Update PID Library fetches it."),
                                 kCaption, empty, true, true));
    column->addWidget(empty);
  }
  // Made even when there are no tables, because refresh looks into its layout without testing for
  // null.
  detail_ = new QWidget(content_);
  detail_->setObjectName(QStringLiteral("pidDetail"));
  auto* detail_column = new QVBoxLayout(detail_);
  detail_column->setContentsMargins(0, 0, 0, 0);
  column->addWidget(detail_);

  // Model files.
  QVBoxLayout* models = section(column, tr("Model files"), "pidModelFiles", content_);
  if (inventory.profiles.empty())
    models->addWidget(plain_label(tr("None on this bench. Model files record what particular models are known to "
                                     "get wrong; Update PID Library fetches them with the tables."),
                                  kCaption, content_, true, true));
  for (const auto& profile : inventory.profiles) {
    auto* row = new QHBoxLayout;
    row->setSpacing(8);
    QLabel* title = plain_label(profile_title(profile), ScaledFont{TextStyle::Caption}, content_);
    title->setObjectName(QStringLiteral("pidModelTitle"));
    title->setToolTip(source_help(profile.source));
    row->addWidget(title);
    row->addWidget(plain_label(profile_ids(profile), ScaledFont{TextStyle::Caption, std::nullopt, true}, content_, true));
    QLabel* file = plain_label(library_sheet_text(profile.file), kCaption, content_, true);
    file->setToolTip(library_sheet_text(profile.path));
    row->addWidget(file);
    row->addWidget(plain_label(origin_text(profile.origin), kCaption, content_, true));
    // The flag that comes with the text chooses the label: caution colour when set, secondary text
    // otherwise.
    const auto [quirks, caution_quirks] = profile_quirks(profile);
    row->addWidget(caution_quirks ? caution_label(quirks, kCaption, content_) : plain_label(quirks, kCaption, content_, true));
    if (profile.overridden) {
      QLabel* wins = caution_label(tr("— a later file wins"), kCaption, content_);
      wins->setToolTip(tr("A file loaded after this one is for the same model, so this one is not read."));
      row->addWidget(wins);
    }
    row->addStretch(1);
    models->addLayout(row);
  }

  // This section and the unreadable files below appear only when they have entries, unlike the
  // model files, whose section stays and explains why it is empty.
  if (!inventory.not_for_this_bench.empty()) {
    QVBoxLayout* left_out = section(column, tr("Not loaded on a real line"), "pidLeftOut", content_);
    left_out->addWidget(plain_label(not_for_this_bench_text(inventory.not_for_this_bench), kCaption, content_, true, true));
  }
  if (!inventory.problems.empty()) {
    QVBoxLayout* unreadable = section(column, tr("Could not be read"), "pidUnreadable", content_);
    for (const auto& problem : inventory.problems) {
      auto* row = new QHBoxLayout;
      row->setSpacing(8);
      row->addWidget(SeverityDot::beside_line_of(Severity::Warning, kCaption, content_), 0, Qt::AlignTop);
      row->addWidget(plain_label(library_sheet_text(problem.text()), kCaption, content_, false, true), 1);
      unreadable->addLayout(row);
    }
  }

  // Copied into a local so that the link's handler captures it by value and doesn't reach through
  // the sheet.
  auto platform = services_.platform;
  QLabel* source = markdown_label(pid_source_markdown(appmodel::pid_library_repository()),
                                  [platform](const QUrl& url) { platform->open_url(url); }, content_);
  source->setObjectName(QStringLiteral("pidSource"));
  scale_font(source, kCaption);
  use_secondary_text(source);
  column->addWidget(source);

  auto* folders = new QVBoxLayout;
  folders->setSpacing(2);
  // Adds one line to folders per call, so the calls below set the order. It captures locals by
  // reference and must not be kept beyond this function.
  const auto folder_line = [&](const QString& label, const std::string& path, const QString& note) {
    auto* row = new QHBoxLayout;
    row->setSpacing(6);
    auto* mark = new SymbolImage(QStringLiteral("folder"), PaletteColour(secondary_text), 12, content_);
    mark->setAccessibleName(QString());
    row->addWidget(mark);
    row->addWidget(plain_label(label, kCaption, content_, true));
    // A long folder ends in "…" (its tooltip whole) rather than widen the
    // sheet past its window at a large text size.
    auto* where = new ElidedLabel(library_sheet_text(path), content_);
    where->setTextFormat(Qt::PlainText);
    scale_font(where, kCaption);
    use_secondary_text(where);
    where->setObjectName(QStringLiteral("pidFolder"));
    row->addWidget(where, 1);
    if (!note.isEmpty()) row->addWidget(plain_label(QStringLiteral("· ") + note, kCaption, content_, true));
    row->addStretch(1);
    folders->addLayout(row);
  };
  // The bundled folder is optional and its line is left out without one, while the downloaded
  // folder is listed even when nothing is in it yet.
  if (inventory.bundled_dir) folder_line(tr("bundled"), *inventory.bundled_dir, {});
  folder_line(tr("downloaded"), inventory.user_dir,
              has_downloaded_tables(inventory) ? QString() : tr("nothing downloaded yet"));
  column->addLayout(folders);
  // Made while the sheet shows: each part is shown now, not on a later turn.
  for (QWidget* part : content_->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) part->show();
  // Has to come after the loop above, which shows the direct children of content_ and so detail_
  // too. Without tables the hint to select one would make no sense.
  detail_->setVisible(!inventory.tables.empty());
}

// Empties the detail and fills it with either the hint or the selected table's panel, and brings
// the table's selected row into line. Called from refresh, once shown_ holds the model's current
// inventory.
void PidLibrarySheet::refresh_detail(const appmodel::PidLibraryState& state) {
  // Noted before anything is built, so the next refresh with the same selection leaves the grid
  // and its scroll position alone.
  shown_expanded_ = state.expanded;
  auto* column = static_cast<QVBoxLayout*>(detail_->layout());
  clear_layout(column);
  // The listing the sheet shows (the model's, see refresh), held by the
  // sheet: the grid reads it for as long as it shows.
  const knowledge::library::LoadedTable* table = nullptr;
  // Carries the table over by position: one at index 3 of the model's listing becomes
  // shown_->tables.at(3). This is right only while both are the same listing, which refresh sees
  // to beforehand; at() throws if the index is out of range.
  if (const knowledge::library::LoadedTable* listed = expanded_table(state); listed && shown_)
    table = &shown_->tables.at(static_cast<std::size_t>(listed - state.inventory->tables.data()));
  if (table_) {
    // The table follows the model's selection without writing it back.
    QSignalBlocker quiet(table_);
    table_->clearSelection();
    // Rows were filled in the order of the tables, so the table's distance from the first one is
    // its row.
    if (table) table_->selectRow(static_cast<int>(table - shown_->tables.data()));
  }
  // Also reached when something is expanded but expanded_table finds no table for it; the hint
  // then stands in for the panel.
  if (!table) {
    QLabel* hint = plain_label(tr("Select a table to see the parameters it names."), kCaption, detail_, true);
    hint->setObjectName(QStringLiteral("pidSelectHint"));
    column->addWidget(hint);
    // A child added to a parent that is already visible stays hidden until it is shown.
    hint->show();
    return;
  }
  auto* panel = new QFrame(detail_);
  panel->setObjectName(QStringLiteral("pidPanel"));
  // The secondary text's colour at a low opacity, of the look in use.
  tint_ground(panel, {PaletteColour(secondary_text), 0.06, 0.4});
  auto* inside = new QVBoxLayout(panel);
  inside->setContentsMargins(10, 10, 10, 10);
  inside->setSpacing(6);
  auto* title_row = new QHBoxLayout;
  title_row->addWidget(plain_label(QStringLiteral("%1 — %2").arg(library_sheet_text(table->manufacturer), library_sheet_text(table->file)),
                                   kCaptionBold, panel));
  title_row->addStretch(1);
  QPushButton* reveal = link_button(tr("Reveal in File Manager"), panel);
  reveal->setObjectName(QStringLiteral("pidDetailReveal"));
  // Copied into the handler, so a click doesn't depend on the table still being there.
  const QString path = library_sheet_text(table->path);
  auto platform = services_.platform;
  connect(reveal, &QPushButton::clicked, this, [platform, path] { platform->reveal_in_file_manager(path); });
  title_row->addWidget(reveal);
  inside->addLayout(title_row);
  // The source is optional, and without one the grid follows directly under the title.
  if (table->source)
    inside->addWidget(plain_label(tr("Source: %1").arg(library_sheet_text(*table->source)), kCaption, panel, true, true));

  // The parameters, four to a row, in a view that lays out and draws only
  // the rows it shows: a brand's table may name some thirty thousand.
  auto* grid = new QTableView(panel);
  grid->setObjectName(QStringLiteral("pidGrid"));
  const double s = text_scale_of(this);
  // A view doesn't take ownership of its model or delegate, so both get the grid as parent and go
  // with it. The model keeps a reference into shown_, which must not be replaced while this grid
  // can still draw.
  grid->setModel(new PidGridModel(*table, grid));
  grid->setItemDelegate(new PidCellDelegate(s, secondary_text(palette()),
                                            severity_colour(SeverityColour::Caution, palette()), grid));
  grid->horizontalHeader()->hide();
  grid->verticalHeader()->hide();
  // Rows of one fixed height spare the view from measuring their contents, which matters with a
  // table of many thousands.
  grid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  grid->verticalHeader()->setMinimumSectionSize(1);
  grid->verticalHeader()->setDefaultSectionSize(kPidRowHeight);
  // The four columns share the width equally but don't go below 210 each, 840 together, which fits
  // in the sheet's 940.
  grid->horizontalHeader()->setMinimumSectionSize(210);
  grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
  grid->setShowGrid(false);
  grid->setWordWrap(false);
  grid->setFrameShape(QFrame::NoFrame);
  grid->setSelectionMode(QAbstractItemView::NoSelection);
  grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid->setFocusPolicy(Qt::NoFocus);
  grid->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
  // Keeping the bar in place gives short and long tables the same width for their columns.
  grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // Lets the panel's tint show through behind the cells.
  grid->viewport()->setAutoFillBackground(false);
  // The height follows from the number of parameters. It is fixed, so the grid scrolls inside
  // itself and the layout can't stretch or squeeze it.
  grid->setFixedHeight(pid_grid_height(static_cast<int>(table->pids.size())));
  inside->addWidget(grid);
  if (auto wanted = wanted_text(*table)) inside->addWidget(plain_label(*wanted, kCaption, panel, true, true));
  column->addWidget(panel);
  panel->show();
}

// Hands the selected row's path to the model and changes nothing on screen itself; the detail
// follows when refresh sees the new state. The path, not the row, is what identifies a table
// there.
void PidLibrarySheet::select_from_table() {
  const auto& state = library_.pid_library_sheet();
  // A selection can change when the sheet's state is gone or still loading, and then there is no
  // listing to look the row up in.
  if (!state || !state->inventory || !table_) return;
  const auto rows = table_->selectionModel()->selectedRows();
  // Taking the selection away is an answer too: nullopt closes the detail and brings the hint
  // back.
  if (rows.isEmpty())
    library_.expand_pid_table(std::nullopt);
  else
    library_.expand_pid_table(
        state->inventory->tables.at(static_cast<std::size_t>(rows.front().row())).path);
}

// Shows the expanded table's file, or the folder for downloads when none is expanded. The button
// is disabled until the inventory is loaded, and the test below covers calls that come without
// one.
void PidLibrarySheet::reveal_selected_or_folder() {
  const auto& state = library_.pid_library_sheet();
  if (!state || !state->inventory) return;
  const auto* table = expanded_table(*state);
  services_.platform->reveal_in_file_manager(library_sheet_text(table ? table->path : state->inventory->user_dir));
}

}  // namespace veltrix::ui
