// BackupSheet: header, the content of the step the state is at, and the buttons.

#include "veltrix/ui/backup/backup_sheet.hpp"

#include <QtCore/QFileInfo>
#include <QtGui/QFontMetrics>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QVBoxLayout>

#include "veltrix/appmodel/backup/backup_model.hpp"
#include "veltrix/appmodel/model_services.hpp"
#include "veltrix/ui/backup/backup_path_list.hpp"
#include "veltrix/ui/backup/backup_texts.hpp"
#include "veltrix/ui/toolbox/locale_lists.hpp"
#include "veltrix/ui/toolbox/plain_label.hpp"
#include "veltrix/ui/toolbox/severity_palette.hpp"
#include "veltrix/ui/toolbox/symbol_icon.hpp"
#include "veltrix/ui/toolbox/view_font.hpp"

namespace veltrix::ui {
namespace {

namespace backup = stores::backup;
using appmodel::BackupState;

// Follows one backup or restore from start to end in a single dialog. The model holds the state:
// on backup_changed, refresh() compares it with shown_, builds new content for its phase through
// phase_content() and sets the buttons to match. Restore, Done and the checkbox call the model and
// don't touch the content themselves; the sheet changes when the model's signal comes back. The
// helpers at the top build the parts that the result of a backup and the plan of a restore have in
// common.
constexpr int kSheetWidth = 560;

const ScaledFont kCallout{TextStyle::Callout};
const ScaledFont kCalloutDigits{TextStyle::Callout, std::nullopt, false, true};
const ScaledFont kBackupCaption{TextStyle::Caption};
const ScaledFont kSectionTitle{TextStyle::Subheadline, QFont::DemiBold};

// The layout is a QVBoxLayout in every case, which column_of() relies on.
QWidget* stack(QWidget* parent, int spacing, const char* name = nullptr) {
  auto* part = new QWidget(parent);
  if (name) part->setObjectName(QLatin1String(name));
  auto* column = new QVBoxLayout(part);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(spacing);
  return part;
}

// The cast is unchecked, so pass only widgets made by stack(); a part with another kind of layout
// would be undefined behaviour.
QVBoxLayout* column_of(QWidget* part) { return static_cast<QVBoxLayout*>(part->layout()); }

// A symbol before a text that wraps, on the first line's height.
QWidget* marked_label(const QString& symbol, const QColor& colour, const QString& text, ScaledFont font,
                      QWidget* parent, const char* name) {
  auto* row = new QWidget(parent);
  row->setObjectName(QLatin1String(name));
  auto* line = new QHBoxLayout(row);
  line->setContentsMargins(0, 0, 0, 0);
  line->setSpacing(6);
  auto* image = new SymbolImage(symbol, colour, 16, row);
  image->follow_line_of(font);
  line->addWidget(image, 0, Qt::AlignTop);
  QLabel* label = plain_label(text, font, row, false, true);
  // The fixed name lets a caller reach the label inside the row, as phase_content() does for the
  // failure text.
  label->setObjectName(QStringLiteral("text"));
  line->addWidget(label, 1);
  return row;
}

// The label and value grid: labels secondary, 12 points between the columns and 4 between rows.
QGridLayout* facts_grid(QWidget* part) {
  // The grid joins the part's column at once. Facts added to it later still appear at this place,
  // above widgets that were put into the column in the meantime.
  auto* grid = new QGridLayout;
  grid->setHorizontalSpacing(12);
  grid->setVerticalSpacing(4);
  grid->setColumnStretch(1, 1);
  column_of(part)->addLayout(grid);
  return grid;
}

void add_fact(QGridLayout* grid, QWidget* part, const QString& label, QWidget* value, const char* name) {
  // A new QGridLayout already counts one row, so the first fact lands in row 1, the next in row 2,
  // and row 0 holds nothing.
  const int row = grid->rowCount();
  grid->addWidget(plain_label(label, kCallout, part, true), row, 0, Qt::AlignLeft | Qt::AlignTop);
  // Replaces any object name the value had, so a name set before this call is lost.
  value->setObjectName(QLatin1String(name));
  grid->addWidget(value, row, 1, Qt::AlignTop);
}

QLabel* count_label(unsigned long long count, QWidget* parent) {
  return plain_label(count_text(count), kCalloutDigits, parent);
}

// The notes stay empty, so backup_path_list() shows a single line for each path.
std::vector<PathRow> rows_of(const std::vector<std::string>& paths) {
  std::vector<PathRow> rows;
  for (const auto& path : paths) rows.push_back({QString::fromStdString(path), {}});
  return rows;
}

}  // namespace

// The phases in which the model is busy. reject() and the Done button both go by this, so a new
// phase that must not be interrupted belongs here too.
bool backup_working(const BackupState& state) {
  return std::holds_alternative<BackupState::Writing>(state.phase) ||
         std::holds_alternative<BackupState::Inspecting>(state.phase) ||
         std::holds_alternative<BackupState::Restoring>(state.phase);
}

// The buttons are created before the first refresh(), which shows, hides and enables them. The
// heading and caption start out empty and get their text there as well, since it depends on
// whether this is a backup or a restore.
BackupSheet::BackupSheet(appmodel::BackupModel& model, const appmodel::ModelServices& services,
                         std::function<void(const QString&)> open_help, QWidget* parent)
    : SheetFrame(QString(), std::nullopt, parent, kSheetWidth), model_(model), services_(services) {
  setObjectName(QStringLiteral("backupSheet"));
  layout()->setSpacing(14);
  const Header header =
      set_symbol(QStringLiteral("externaldrive.badge.checkmark"), palette_role(QPalette::Highlight), QString());
  symbol_ = header.symbol;
  symbol_->setObjectName(QStringLiteral("backupSymbol"));
  caption_ = header.caption;
  caption_->setObjectName(QStringLiteral("backupCaption"));
  set_help(QStringLiteral("backup"), std::move(open_help));

  reveal_ = add_leading_button(tr("Show in File Manager"));
  reveal_->setObjectName(QStringLiteral("backupReveal"));
  cancel_button()->setObjectName(QStringLiteral("backupCancel"));
  restore_ = add_default_button(tr("Restore"));
  restore_->setObjectName(QStringLiteral("backupRestore"));
  done_ = add_default_button(tr("Done"));
  done_->setObjectName(QStringLiteral("backupDone"));
  connect(reveal_, &QPushButton::clicked, this, [this] {
    // Works from the state on display, so the folder opened belongs to the file named in the
    // sheet.
    if (!shown_) return;
    if (const auto* written = std::get_if<BackupState::Written>(&shown_->phase))
      if (services_.platform)
        services_.platform->reveal_in_file_manager(QString::fromStdString(written->written.path));
  });
  // Tells the model and leaves the sheet as it is; the switch to the restoring step comes with
  // backup_changed.
  connect(restore_, &QPushButton::clicked, &model_,
          [model = &model_] { model->confirm_restore(); });
  connect(done_, &QPushButton::clicked, &model_,
          [model = &model_] { model->close_backup(); });
  connect(&model_, &appmodel::BackupModel::backup_changed, this,
          &BackupSheet::refresh);
  refresh();
}

// Ignored while the model is working. At the confirm step it closes the backup in the model, so
// that the waiting plan is dropped there and not just hidden from view. In the other phases the
// frame handles it.
void BackupSheet::reject() {
  const auto& state = model_.backup();
  if (state && backup_working(*state)) return;
  if (state && std::holds_alternative<BackupState::Confirm>(state->phase)) {
    model_.close_backup();
    return;
  }
  SheetFrame::reject();
}

void BackupSheet::refresh() {
  const auto& state = model_.backup();
  // Without a state the last content stays in place. An equal state is skipped too, as a rebuild
  // would throw away scroll positions and selected text for nothing.
  if (!state || state == shown_) return;
  shown_ = state;
  // An archive marks a restore; without one this is a backup. The heading, the symbol and the
  // caption all follow from it.
  const bool restoring = state->archive.has_value();
  if (auto* heading = findChild<QLabel*>(QStringLiteral("sheetHeading")))
    heading->setText(restoring ? tr("Restore from Backup") : tr("Back Up Bench Data"));
  if (symbol_)
    symbol_->set_symbol(
        restoring ? QStringLiteral("arrow.down.doc") : QStringLiteral("externaldrive.badge.checkmark"),
        palette().color(QPalette::Highlight));
  if (caption_)
    caption_->setText(restoring ? tr("Adds what this bench doesn't have. Nothing here is replaced.")
                                : tr("Repair history, PID tables, model files, GDTF files and these settings, as one "
                                     "file."));

  // Built while the old content is still in the layout, so that the two can be exchanged at the
  // same position.
  QWidget* fresh = phase_content(*state);
  if (content_) {
    content_->hide();
    // replaceWidget() hands back the layout item of the old widget, which the caller then owns,
    // hence the delete. The widget itself isn't deleted by this.
    delete body()->replaceWidget(content_, fresh);
    // Out of the sheet at once; deleted later, as a switch inside it may be the one that changed the state.
    content_->setParent(nullptr);
    content_->deleteLater();
  } else {
    body()->addWidget(fresh);
  }
  // Remembered so that the next change of state knows which widget to take out.
  content_ = fresh;

  const bool confirm = std::holds_alternative<BackupState::Confirm>(state->phase);
  const auto* confirming = std::get_if<BackupState::Confirm>(&state->phase);
  reveal_->setVisible(std::holds_alternative<BackupState::Written>(state->phase));
  cancel_button()->setVisible(confirm);
  // Outside the confirm step confirming is null, and the && keeps its plan from being read.
  const bool offers = confirming && offers_restore(confirming->plan, *state);
  // Both are cleared before one is set, so a default from the previous step can't linger on a
  // hidden button. If the confirm step has nothing to offer, neither is the default and Cancel is
  // the one left.
  restore_->setDefault(false);
  done_->setDefault(false);
  restore_->setVisible(offers);
  done_->setVisible(!confirm);
  // While the model works, Done stays visible but can't be pressed, in line with reject().
  done_->setEnabled(!backup_working(*state));
  if (offers) restore_->setDefault(true);
  if (!confirm) done_->setDefault(true);
  // Comes last, when the new content and the visible buttons are known, as both change the height.
  adjustSize();
}

// Makes the widget for the current phase as a child of the sheet and returns it; refresh() puts it
// into the layout. Confirm and Restored share plan_view() and differ in its last argument.
QWidget* BackupSheet::phase_content(const BackupState& state) {
  const auto working = [this](const QString& status) {
    auto* row = new QWidget(this);
    row->setObjectName(QStringLiteral("backupWorking"));
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 16, 0, 16);
    line->setSpacing(10);
    auto* spinner = new QProgressBar(row);
    // An empty range gives a moving bar, as no progress figure is shown for these steps.
    spinner->setRange(0, 0);
    spinner->setTextVisible(false);
    spinner->setFixedWidth(40);
    line->addWidget(spinner, 0, Qt::AlignVCenter);
    QLabel* text = plain_label(status, ScaledFont{TextStyle::Body}, row, true);
    text->setObjectName(QStringLiteral("text"));
    line->addWidget(text, 1, Qt::AlignVCenter);
    return row;
  };
  if (std::holds_alternative<BackupState::Writing>(state.phase)) return working(tr("Backing up…"));
  if (std::holds_alternative<BackupState::Inspecting>(state.phase)) return working(tr("Reading the backup…"));
  if (std::holds_alternative<BackupState::Restoring>(state.phase)) return working(tr("Restoring…"));
  if (const auto* written = std::get_if<BackupState::Written>(&state.phase)) return written_view(written->written);
  if (const auto* confirm = std::get_if<BackupState::Confirm>(&state.phase))
    return plan_view(confirm->plan, state, false);
  if (const auto* restored = std::get_if<BackupState::Restored>(&state.phase))
    return plan_view(restored->plan, state, true);
  // Whatever is left must be Failed. std::get throws for any other alternative, so a new phase
  // needs its own test above this line.
  const auto& failed = std::get<BackupState::Failed>(state.phase);
  QWidget* failure = marked_label(QStringLiteral("exclamationmark.triangle.fill"), system_orange(palette()),
                                  QString::fromStdString(failed.text), ScaledFont{TextStyle::Body}, this,
                                  "backupFailure");
  // Makes the message selectable, by mouse or keyboard, so that it can be copied.
  failure->findChild<QLabel*>(QStringLiteral("text"))
      ->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  return failure;
}

// The result of a finished backup: a line of success, where the file is, what it contains and what
// was left out.
QWidget* BackupSheet::written_view(const backup::Written& written) {
  QWidget* part = stack(this, 10, "backupWritten");
  QVBoxLayout* column = column_of(part);
  const auto& counts = written.manifest.counts;
  column->addWidget(marked_label(QStringLiteral("checkmark.circle.fill"), system_green(palette()),
                                 backed_up_line(counts), ScaledFont{TextStyle::Body}, part, "backupWrittenLine"));
  QGridLayout* grid = facts_grid(part);
  // Splits the path into two facts: /mnt/nas/a.zip shows "a.zip" as the file and "/mnt/nas" as the
  // folder.
  const QFileInfo file(QString::fromStdString(written.path));
  QLabel* name = plain_label(file.fileName(), kCallout, part);
  name->setTextInteractionFlags(Qt::TextSelectableByMouse);
  add_fact(grid, part, tr("File"), name, "backupFile");
  // A folder path can be long, so it is shortened in the middle, with the whole of it in the
  // tooltip.
  auto* folder = new ElidedPathLabel(file.path(), part);
  scale_font(folder, kCallout);
  add_fact(grid, part, tr("In"), folder, "backupFolder");
  add_fact(grid, part, tr("Repair history"), count_label(counts.captures, part), "backupCaptures");
  add_fact(grid, part, tr("PID tables and model files"), count_label(counts.manufacturer_pids, part), "backupPids");
  add_fact(grid, part, tr("GDTF files"), count_label(counts.gdtf, part), "backupGdtf");
  // The section appears only if something was skipped, so a complete backup shows no empty list.
  if (!written.manifest.skipped.empty()) column->addWidget(backup_left_out(tr("Left out"), written.manifest.skipped, part));
  column->addWidget(plain_label(
      tr("The GDTF Share password is never in a backup. Sign in again on the bench you restore to."), kBackupCaption, part,
      true, true));
  return part;
}

// Serves two steps. With done false it shows what a restore would do, with done true what it did;
// the lists are the same but the titles change. The checkbox and the line about nothing being new
// belong to the first step alone.
QWidget* BackupSheet::plan_view(const backup::Plan& plan, const BackupState& state, bool done) {
  QWidget* part = stack(this, 10, done ? "backupRestored" : "backupConfirm");
  QVBoxLayout* column = column_of(part);
  QLabel* origin = plain_label(origin_line(plan.manifest), kCallout, part, false, true);
  origin->setObjectName(QStringLiteral("backupOrigin"));
  column->addWidget(origin);

  QGridLayout* grid = facts_grid(part);
  add_fact(grid, part, done ? tr("Restored") : tr("To restore"), count_label(plan.added.size(), part), "backupNew");
  // A size is shown only when there are entries to add; otherwise the row would just say that
  // nothing takes no space.
  if (!plan.added.empty())
    add_fact(grid, part, tr("Size"), plain_label(byte_count(static_cast<long long>(plan.bytes)), kCalloutDigits, part),
             "backupSize");
  add_fact(grid, part, tr("Already on this bench"), count_label(plan.already_here.size(), part), "backupAlreadyHere");
  if (!plan.conflicts.empty()) {
    add_fact(grid, part, tr("Different here, this bench's copy kept"), count_label(plan.conflicts.size(), part),
             "backupConflicts");
    // Goes into the column and not the grid, so the list stands below all the facts and has the
    // full width.
    column->addWidget(backup_path_list(rows_of(plan.conflicts), part));
  }

  if (!plan.unsigned_names.empty()) {
    QWidget* section = stack(part, 4, "backupUnsigned");
    auto* heading = new QHBoxLayout;
    heading->addWidget(plain_label(done ? tr("Held back, not from the PID library") : tr("Not from the PID library"),
                                   kSectionTitle, section));
    heading->addStretch(1);
    if (!done) {
      auto* toggle = new QCheckBox(tr("Restore these too"), section);
      toggle->setObjectName(QStringLiteral("backupIncludeUnsigned"));
      // Set before the connection is made; the other way round, drawing a state that already
      // includes these entries would call the model again.
      toggle->setChecked(state.include_unsigned);
      // A click leads back here: the model gets the new choice, and if its state changes,
      // refresh() replaces this whole view, checkbox included. The new checkbox takes its tick
      // from include_unsigned.
      connect(toggle, &QCheckBox::toggled, &model_,
              [model = &model_](bool on) { model->restore_unsigned_too(on); });
      heading->addWidget(toggle);
    }
    column_of(section)->addLayout(heading);
    column_of(section)->addWidget(plain_label(
        tr("PID tables and model files the library's signature doesn't vouch for, and filed standards: your own, or "
           "ones from somewhere else. A model file sets the levels a load test drives and a standard sets what a "
           "fixture is matched to, so restore these only from a backup you know."),
        kBackupCaption, section, true, true));
    column_of(section)->addWidget(backup_path_list(rows_of(plan.unsigned_names), section));
    column->addWidget(section);
  }

  // Refused entries were turned down with a reason, which backup_left_out() shows under each path.
  // Failed ones, below, carry the text of an error instead.
  if (!plan.refused.empty()) column->addWidget(backup_left_out(tr("Not restored"), plan.refused, part));

  if (!plan.failed.empty()) {
    QWidget* section = stack(part, 4, "backupFailed");
    column_of(section)->addWidget(marked_label(QStringLiteral("exclamationmark.triangle.fill"),
                                               system_orange(palette()), tr("Could not be written"), kSectionTitle,
                                               section, "backupFailedTitle"));
    // Filled by hand, as rows_of() leaves the note empty and here the error goes under its path.
    std::vector<PathRow> rows;
    for (const auto& failed : plan.failed)
      rows.push_back({QString::fromStdString(failed.path), QString::fromStdString(failed.error)});
    column_of(section)->addWidget(backup_path_list(rows, section));
    column->addWidget(section);
  }

  // The settings it applies.
  if (!plan.manifest.settings) {
    // There are three cases: the backup has no settings, it has some but state.settings lists no
    // change, or there are changes to show. The first must be tested before the second, because a
    // backup without settings may have an empty list of changes too.
    QLabel* none = plain_label(tr("This backup carries no settings: it was made from the command line."), kBackupCaption,
                               part, true, true);
    none->setObjectName(QStringLiteral("backupSettingsNote"));
    column->addWidget(none);
  } else if (state.settings.empty()) {
    QLabel* same = plain_label(tr("Its settings are the same as this computer's."), kBackupCaption, part, true, true);
    same->setObjectName(QStringLiteral("backupSettingsNote"));
    column->addWidget(same);
  } else {
    QWidget* section = stack(part, 4, "backupSettings");
    column_of(section)->addWidget(
        plain_label(done ? tr("Settings changed") : tr("Settings to apply"), kSectionTitle, section));
    auto* rows = new QGridLayout;
    rows->setHorizontalSpacing(12);
    rows->setVerticalSpacing(4);
    rows->setColumnStretch(1, 1);
    for (const auto& change : state.settings) {
      // Counts as in add_fact(), so the first change is in row 1.
      const int row = rows->rowCount();
      rows->addWidget(plain_label(setting_label(change.key), kCallout, section, true), row, 0,
                      Qt::AlignLeft | Qt::AlignTop);
      QLabel* value = plain_label(setting_change_text(change), kCallout, section, false, true);
      // Every value gets this same name, so a search by name has to expect several.
      value->setObjectName(QStringLiteral("backupSettingChange"));
      rows->addWidget(value, row, 1, Qt::AlignTop);
    }
    column_of(section)->addLayout(rows);
    column->addWidget(section);
  }

  // Asked only before a restore; afterwards the count under "Restored" already tells whether
  // anything was added.
  if (!done && nothing_to_restore(plan, state)) {
    QLabel* here = plain_label(tr("Everything in this backup is already on this bench."), kCallout, part, true, true);
    here->setObjectName(QStringLiteral("backupNothingNew"));
    column->addWidget(here);
  }
  return part;
}

}  // namespace veltrix::ui
