// GdtfLibrarySheet: the folder's fixture types, what was not read, the buttons and the drop target.

#include "veltrix/ui/library/gdtf_library_sheet.hpp"

#include <QtCore/QMimeData>
#include <QtGui/QDragEnterEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTableWidget>
#include <QtWidgets/QVBoxLayout>

#include "library/gdtf_parts.hpp"
#include "veltrix/appmodel/library/library_model.hpp"
#include "veltrix/appmodel/model_services.hpp"
#include "veltrix/appmodel/platform_services.hpp"
#include "veltrix/ui/library/gdtf_texts.hpp"
#include "veltrix/ui/toolbox/flow_row.hpp"
#include "veltrix/ui/toolbox/plain_label.hpp"
#include "veltrix/ui/toolbox/severity_palette.hpp"
#include "veltrix/ui/toolbox/sheet_formats.hpp"
#include "veltrix/ui/toolbox/text_size_root.hpp"
#include "veltrix/ui/toolbox/view_font.hpp"

namespace veltrix::ui {
namespace {

// The accent outline drawn over the sheet while file locations are dragged
// over it: continuous corners of radius 8, a 2-point line inside its edge,
// inset 6 from the sheet's edges. It never takes the pointer.
class DropOutline final : public QWidget {
 public:
  explicit DropOutline(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("gdtfDropOutline"));
    // The outline covers the whole sheet and is raised above the buttons, so without this it would
    // take the clicks meant for them.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // No background is filled, so the sheet stays visible inside the line.
    setAttribute(Qt::WA_NoSystemBackground);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // A 2-point pen centred 7 in from the edge covers 6 to 8, which gives the inset of 6. A radius
    // of 7 at the line's middle gives 8 at its outer side.
    painter.setPen(QPen(palette().color(QPalette::Highlight), 2));
    painter.setBrush(Qt::NoBrush);
    // Stroked inside: the line's middle lies one point in from the inset edge.
    painter.drawRoundedRect(QRectF(rect()).adjusted(7, 7, -7, -7), 7, 7);
  }
};

// Builds a whole new table from one reading of the folder. Nothing updates it in place: fill
// throws the old one away and calls this again. The parent owns the result and also lends its
// palette for the colours.
QTableWidget* profiles_table(const knowledge::gdtf::GdtfLibrary& library, QWidget* parent) {
  const QStringList titles{GdtfLibrarySheet::tr("File"),     GdtfLibrarySheet::tr("Fixture"),
                           GdtfLibrarySheet::tr("Manufacturer"), GdtfLibrarySheet::tr("RDM"),
                           GdtfLibrarySheet::tr("Firmware"), GdtfLibrarySheet::tr("Modes")};
  const int rows = static_cast<int>(library.profiles.size());
  auto* table = new QTableWidget(rows, static_cast<int>(titles.size()), parent);
  table->setTabKeyNavigation(false);  // Tab goes on to the next control
  table->setObjectName(QStringLiteral("gdtfProfiles"));
  table->setHorizontalHeaderLabels(titles);
  table->verticalHeader()->hide();
  table->verticalHeader()->setDefaultSectionSize(24);
  // With no selection and no edit triggers the table is for reading only; actions on the folder
  // sit in the buttons below it.
  table->setSelectionMode(QAbstractItemView::NoSelection);
  table->setEditTriggers(QAbstractItemView::NoEditTriggers);
  const ScaledFont body{TextStyle::Body};
  const ScaledFont digits{TextStyle::Body, std::nullopt, false, true};
  const ScaledFont mono{TextStyle::Caption, std::nullopt, true};
  const ScaledFont caption{TextStyle::Caption};
  const QColor secondary = secondary_text(parent->palette());
  const QColor caution = severity_colour(SeverityColour::Caution, parent->palette());
  for (int r = 0; r < rows; ++r) {
    const auto& profile = library.profiles[static_cast<std::size_t>(r)];
    const QString file = QString::fromStdString(profile.file);
    // The cell shows just the file's name; the tool tip carries the stored path as it is.
    table->setItem(
        r, 0,
        scaled_cell(QString::fromStdString(knowledge::gdtf::file_name(profile.file)), body, file));
    // The tool tip gives the long name where the file has one and otherwise repeats the short
    // name.
    const QString name = QString::fromStdString(profile.name);
    table->setItem(
        r, 1,
        scaled_cell(name, body,
                    profile.long_name ? QString::fromStdString(*profile.long_name) : name));
    QTableWidgetItem* maker = scaled_cell(QString::fromStdString(profile.manufacturer), body);
    maker->setForeground(secondary);
    table->setItem(r, 2, maker);
    // A profile without RDM ids still gets its row. The caution colour and the words mark it, as
    // an empty cell would not say why the file never matches.
    if (const auto ids = gdtf_rdm_ids(profile)) {
      table->setItem(r, 3, scaled_cell(*ids, mono));
    } else {
      QTableWidgetItem* none = scaled_cell(
          GdtfLibrarySheet::tr("no RDM block"), caption,
          GdtfLibrarySheet::tr("This file declares no FTRDM block: it is in the library and "
                               "can never be matched to a fixture by UID."));
      none->setForeground(caution);
      table->setItem(r, 3, none);
    }
    QTableWidgetItem* firmware =
        scaled_cell(gdtf_firmware(profile), mono, gdtf_firmware_help(profile));
    firmware->setForeground(secondary);
    table->setItem(r, 4, firmware);
    QTableWidgetItem* modes = scaled_cell(QString::number(profile.modes.size()), digits);
    modes->setForeground(secondary);
    table->setItem(r, 5, modes);
  }
  // Has to follow the loop: scaled_cell makes each item at scale 1.0, and this brings the filled
  // cells to the table's own scale.
  scale_item_fonts(table);
  // The widths are handed over as a function of the scale rather than as fixed numbers, so they
  // can be worked out for the text size in use.
  apply_columns(table, [](double scale) { return gdtf_library_columns(scale); });
  // The height follows the number of rows up to the cap, so a short list leaves no blank area and
  // a long one does not stretch the sheet.
  table->setFixedHeight(sheet_table_height(rows, kGdtfLibraryTableCap));
  return table;
}

// A section of files not read: its title, then what the caller adds.
QWidget* not_read_section(const char* name, const QString& title, QWidget* parent) {
  // The section's layout must stay a QVBoxLayout, because fill casts it to one to add the problem
  // lines. The name is used for lookup only and is not shown.
  auto* section = new QWidget(parent);
  section->setObjectName(QString::fromLatin1(name));
  auto* column = new QVBoxLayout(section);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(4);
  column->addWidget(plain_label(title, ScaledFont{TextStyle::Caption, QFont::DemiBold}, section));
  return section;
}

// Keeps the dropped locations that are files on this machine, in their order, and leaves out the
// rest: two local files and a web address give two paths. Null data or data without locations
// gives an empty list.
std::vector<std::string> local_files(const QMimeData* data) {
  std::vector<std::string> paths;
  if (!data || !data->hasUrls()) return paths;
  for (const QUrl& url : data->urls())
    if (url.isLocalFile()) paths.push_back(url.toLocalFile().toStdString());
  return paths;
}

}  // namespace

// Builds every part once and leaves the changing ones to refresh. The call to refresh comes last
// because it uses the progress bar, both content widgets, the folder line and the reveal button,
// which must exist by then.
GdtfLibrarySheet::GdtfLibrarySheet(const appmodel::CoreFacts& facts, appmodel::LibraryModel& library,
                                   std::shared_ptr<appmodel::PlatformServices> platform,
                                   const std::string& share_site, std::function<void(const QString&)> open_help,
                                   QWidget* parent)
    : SheetFrame(tr("GDTF Library"), std::nullopt, parent, 900), facts_(facts), library_(library) {
  setObjectName(QStringLiteral("gdtfLibrarySheet"));
  // Remembers which opening of the library this sheet belongs to. Both refresh and reject compare
  // it with the model's current one, so a sheet that is closing leaves a newer opening alone.
  if (library_.gdtf_library()) id_ = library_.gdtf_library()->id;
  setAcceptDrops(true);
  set_symbol(QStringLiteral("books.vertical"), palette_role(QPalette::Highlight));
  set_help(QStringLiteral("console-mode#the-gdtf-folder"), std::move(open_help));
  QLabel* intro = plain_label(
      tr("The console's fixture files, as this bench reads them. Drop .gdtf files here to add them."),
      ScaledFont{TextStyle::Caption}, this, true, true);
  body()->addWidget(intro);

  progress_ = new QProgressBar(this);
  progress_->setObjectName(QStringLiteral("gdtfLibraryProgress"));
  // A range from 0 to 0 makes Qt show a busy bar without a percentage, as no total is known while
  // the folder is read.
  progress_->setRange(0, 0);
  progress_->setTextVisible(false);
  body()->addWidget(progress_);
  // This widget stays for the life of the sheet while fill replaces what is in its layout. Of the
  // bar, this widget and the empty note, refresh shows at most one at a time.
  contents_ = new QWidget(this);
  contents_->setObjectName(QStringLiteral("gdtfLibraryContents"));
  auto* column = new QVBoxLayout(contents_);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(12);
  body()->addWidget(contents_);
  empty_ = new QWidget(this);
  empty_->setObjectName(QStringLiteral("gdtfLibraryEmpty"));
  auto* empty_column = new QVBoxLayout(empty_);
  empty_column->setContentsMargins(0, 20, 0, 20);
  empty_column->setSpacing(4);
  empty_column->addWidget(plain_label(tr("Nothing in this folder yet."), ScaledFont{TextStyle::Body}, empty_));
  empty_column->addWidget(plain_label(tr("Drop in the .gdtf files the console uses and a report will say what the "
                                         "console calls the mode each unit is in."),
                                      ScaledFont{TextStyle::Caption}, empty_, true, true));
  body()->addWidget(empty_);

  const QUrl site(QString::fromStdString(share_site));
  QLabel* sources = markdown_label(
      tr("Files come from the console's own library folder, copied across — or from [the GDTF Share](%1) (free "
         "account) or the fixture maker's downloads.")
          .arg(site.toString()),
      [platform](const QUrl& url) {
        // The handler holds its own share of the platform services, so they live as long as the
        // link can call them. Without any, a click does nothing.
        if (platform) platform->open_url(url);
      },
      this);
  sources->setObjectName(QStringLiteral("gdtfSources"));
  scale_font(sources, ScaledFont{TextStyle::Caption});
  use_secondary_text(sources);
  body()->addWidget(sources);

  folder_line_ = folder_line(this);
  // The labels are found by the object names that folder_line gives them, so the names must change
  // in both places together.
  folder_ = folder_line_->findChild<QLabel*>(QStringLiteral("folderPath"));
  counts_ = folder_line_->findChild<QLabel*>(QStringLiteral("folderCount"));
  body()->addWidget(folder_line_);

  // Done is the one visible way out, but Escape still arrives through reject.
  cancel_button()->hide();
  // The folder's own commands under its line, carried onto a second line
  // where a large text leaves the sheet no room for them side by side.
  auto* actions = new QWidget(this);
  actions->setObjectName(QStringLiteral("gdtfFolderActions"));
  auto* flow = new FlowRow(actions);
  const auto action = [this, actions, flow](const QString& title, const char* name) {
    auto* button = new QPushButton(title, actions);
    button->setObjectName(QString::fromLatin1(name));
    // Push buttons in a dialog become auto-default, and one with the focus would then take Return
    // away from Done.
    button->setAutoDefault(false);
    flow->add(button);
    return button;
  };
  add_files_ = action(tr("Add Files…"), "gdtfAddFiles");
  connect(add_files_, &QPushButton::clicked, this,
          [this] { library_.choose_gdtf_files(); });
  choose_folder_ = action(tr("Choose Folder…"), "gdtfChooseFolder");
  connect(choose_folder_, &QPushButton::clicked, this,
          [this] { library_.choose_gdtf_folder(); });
  reveal_ = action(tr("Reveal in File Manager"), "gdtfReveal");
  connect(reveal_, &QPushButton::clicked, this,
          [this] { library_.reveal_gdtf_folder(); });
  share_ = action(tr("GDTF Share…"), "gdtfShare");
  share_->setToolTip(tr("Fetch the file for a fixture from the GDTF Share, with this bench's own free account"));
  connect(share_, &QPushButton::clicked, this,
          [this] { library_.show_share(std::nullopt); });
  samples_ = action(tr("Add Sample Files"), "gdtfSamples");
  samples_->setToolTip(
      tr("Write the simulator's own GDTF files — invented fixtures, for trying this with no console library"));
  connect(samples_, &QPushButton::clicked, this,
          [this] { library_.add_gdtf_samples(); });
  body()->addWidget(actions);
  done_ = add_default_button(tr("Done"));
  done_->setObjectName(QStringLiteral("gdtfLibraryDone"));
  // Done does not close the dialog itself; it asks the model to clear the opening, after which
  // refresh ignores this sheet.
  connect(done_, &QPushButton::clicked, this,
          [this] { library_.close_gdtf_library(); });

  // Made after the other widgets, so it starts above them, and hidden until a drag comes in.
  outline_ = new DropOutline(this);
  outline_->hide();

  connect(&library_, &appmodel::LibraryModel::gdtf_library_changed, this,
          &GdtfLibrarySheet::refresh);
  connect(&facts_, &appmodel::CoreFacts::is_simulated_changed, this, [this] {
    samples_->setVisible(facts_.is_simulated());
  });
  // The signal reports later changes only, so the first value is set by hand.
  samples_->setVisible(facts_.is_simulated());
  // Likewise draws the state the model already holds, since gdtf_library_changed need not come
  // again for it.
  refresh();
}

// Looks the table up on each call instead of keeping a pointer, because fill replaces it. The
// result is null while loading, when the folder is empty and when there are only files not read.
QTableWidget* GdtfLibrarySheet::table() const {
  return contents_->findChild<QTableWidget*>(QStringLiteral("gdtfProfiles"));
}

// Takes the Escape route. The model is cleared only while it still holds this sheet's opening, so
// a late reject cannot close a newer one; the dialog itself is rejected in either case.
void GdtfLibrarySheet::reject() {
  if (library_.gdtf_library() && library_.gdtf_library()->id == id_)
    library_.close_gdtf_library();
  QDialog::reject();
}

void GdtfLibrarySheet::refresh() {
  // Cleared, or another opening on its way in: this one is closing.
  if (!library_.gdtf_library() || library_.gdtf_library()->id != id_)
    return;
  const appmodel::GdtfLibraryState& state = *library_.gdtf_library();
  // An unchanged state is skipped, as a rebuild would replace the table and lose its scroll
  // position.
  if (shown_ && *shown_ == state) return;
  shown_ = state;
  const GdtfContents shows = gdtf_contents(state.loading, state.library);
  progress_->setVisible(shows == GdtfContents::Progress);
  empty_->setVisible(shows == GdtfContents::Empty);
  // Table and NotRead share one widget: in the second, fill leaves the table out and adds only the
  // sections.
  contents_->setVisible(shows == GdtfContents::Table || shows == GdtfContents::NotRead);
  fill(state);
  set_folder_line(folder_line_, state.dir, gdtf_counts_line(gdtf_counts(state.library)));
  // Without a folder there is nothing to reveal.
  reveal_->setEnabled(state.dir.has_value());
}

// Rebuilds the contents from nothing, in a fixed order: the table, the unreadable files, the
// ignored names, the sample files. A section appears only if its list has entries.
void GdtfLibrarySheet::fill(const appmodel::GdtfLibraryState& state) {
  QLayout* column = contents_->layout();
  // Emptied before the early return below, so that rows of an earlier reading do not linger while
  // loading or once the folder is empty.
  empty_layout(column);
  const GdtfContents shows = gdtf_contents(state.loading, state.library);
  if (shows != GdtfContents::Table && shows != GdtfContents::NotRead) return;
  const knowledge::gdtf::GdtfLibrary& library = state.library;
  if (shows == GdtfContents::Table) column->addWidget(profiles_table(library, contents_));
  if (!library.problems.empty()) {
    QWidget* section = not_read_section("gdtfUnreadable", tr("Could not be read"), contents_);
    auto* lines = new QVBoxLayout;
    lines->setSpacing(4);
    for (const auto& problem : library.problems)
      lines->addWidget(severity_line(Severity::Warning, QString::fromStdString(problem.text()),
                                     ScaledFont{TextStyle::Caption}, section));
    // The cast is needed because QLayout has no addLayout of its own; it holds because
    // not_read_section makes a vertical box.
    static_cast<QVBoxLayout*>(section->layout())->addLayout(lines);
    column->addWidget(section);
  }
  if (!library.ignored.empty()) {
    QWidget* section = not_read_section("gdtfIgnored", tr("Not read — not named .gdtf"), contents_);
    QLabel* names = plain_label(gdtf_name_list(library.ignored), ScaledFont{TextStyle::Caption}, section, true, true);
    names->setObjectName(QStringLiteral("gdtfIgnoredNames"));
    section->layout()->addWidget(names);
    column->addWidget(section);
  }
  if (!library.not_for_this_bench.empty()) {
    QWidget* section =
        not_read_section("gdtfNotForThisBench", tr("Not read — the simulator's own sample files"), contents_);
    QLabel* note =
        plain_label(gdtf_samples_note(library.not_for_this_bench), ScaledFont{TextStyle::Caption}, section, true, true);
    note->setObjectName(QStringLiteral("gdtfSamplesNote"));
    section->layout()->addWidget(note);
    column->addWidget(section);
  }
}

// The outline is in no layout, so its geometry is set by hand before it shows. It is raised on
// each drag to lie above siblings whatever the stacking has become.
void GdtfLibrarySheet::set_dropping(bool dropping) {
  dropping_ = dropping;
  outline_->setGeometry(rect());
  outline_->setVisible(dropping);
  if (dropping) outline_->raise();
}

void GdtfLibrarySheet::dragEnterEvent(QDragEnterEvent* event) {
  // Returning without accepting refuses the drag. Any location is enough to accept it; local_files
  // sorts out the local ones at the drop.
  if (!event->mimeData() || !event->mimeData()->hasUrls()) return;
  event->acceptProposedAction();
  set_dropping(true);
}

void GdtfLibrarySheet::dragLeaveEvent(QDragLeaveEvent* event) {
  set_dropping(false);
  QDialog::dragLeaveEvent(event);
}

void GdtfLibrarySheet::dropEvent(QDropEvent* event) {
  // Qt sends no leave event after a drop, so the outline has to be taken down here as well.
  set_dropping(false);
  // Every location goes to the model, which keeps the .gdtf files.
  library_.add_gdtf_files(local_files(event->mimeData()));
  event->acceptProposedAction();
}

void GdtfLibrarySheet::resizeEvent(QResizeEvent* event) {
  SheetFrame::resizeEvent(event);
  // Keeps the outline on the sheet's edges when the size changes, even in the middle of a drag.
  outline_->setGeometry(rect());
}

}  // namespace veltrix::ui
