// BackupSettingsView: the schedule's controls and the status of the scheduled backups.

#include "veltrix/ui/backup/backup_settings_view.hpp"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QSpinBox>
#include <QtWidgets/QTimeEdit>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>
#include <algorithm>

#include "veltrix/appmodel/backup/backup_model.hpp"
#include "veltrix/appmodel/backup/backups.hpp"
#include "veltrix/appmodel/model_services.hpp"
#include "veltrix/ui/backup/backup_path_list.hpp"
#include "veltrix/ui/backup/backup_schedule_texts.hpp"
#include "veltrix/ui/backup/backup_texts.hpp"
#include "veltrix/ui/toolbox/edit_sheet.hpp"
#include "veltrix/ui/toolbox/plain_label.hpp"
#include "veltrix/ui/toolbox/severity_palette.hpp"
#include "veltrix/ui/toolbox/symbol_icon.hpp"
#include "veltrix/ui/toolbox/view_time.hpp"
#include "veltrix/ui/toolbox/text_size_root.hpp"
#include "veltrix/ui/toolbox/sheet_formats.hpp"

namespace veltrix::ui {
namespace {

using appmodel::BackupFrequency;
using appmodel::BackupWeekday;


// Puts the backup schedule into controls and shows how the last scheduled backup went and when the
// next is due. A change by the user goes straight to the model; frequency, weekday, time and
// folder also restart the scheduler, while the number to keep doesn't. After either, and on the
// model's signals, refresh() reads the state back and sets the controls from it. loading_ is
// raised meanwhile, so that the controls' own signals aren't taken for the user's changes.
const char* const kFrequencyNames[] = {"off", "daily", "weekly"};
// The words stored in the model, not shown to the user. The position counts: the same index is
// cast to BackupWeekday for the visible label, so a changed order would store a different day from
// the one shown.
const char* const kWeekdayNames[] = {"monday", "tuesday", "wednesday", "thursday", "friday", "saturday", "sunday"};

// A row's label: its title over a secondary line in the caption style.
QWidget* titled(const QString& title, const QString& line, QWidget* parent, QLabel** title_label = nullptr) {
  // The heading is handed out through title_label when a caller needs to change it later, as the
  // row for the number of backups to keep does.
  auto* part = new QWidget(parent);
  auto* column = new QVBoxLayout(part);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(2);
  auto* heading = new QLabel(title, part);
  heading->setTextFormat(Qt::PlainText);
  column->addWidget(heading);
  column->addWidget(plain_label(line, ScaledFont{TextStyle::Caption}, part, true, true));
  if (title_label) *title_label = heading;
  return part;
}

QString home_folder() { return QDir::homePath(); }

}  // namespace

// Builds the widgets first, then connects them, then calls refresh() to fill them. The values that
// depend on the model are left to refresh(), so that they are set in one place.
BackupSettingsView::BackupSettingsView(appmodel::BackupModel& model, const appmodel::ModelServices& services,
                                       std::function<void(const QString&)> open_help, QWidget* parent)
    : QWidget(parent), model_(model), services_(services), open_help_(std::move(open_help)) {
  setObjectName(QStringLiteral("backupSettings"));
  // 520 wide beside the 13-pixel body, as much wider as the text (its size
  // and the desktop's font): the tab's rows and buttons keep their room.
  fix_scaled_width(this, 520);
  auto* column = new QVBoxLayout(this);
  // Holds the view at its layout's size hint, so it grows and shrinks by itself when refresh()
  // shows or hides rows.
  column->setSizeConstraint(QLayout::SetFixedSize);

  // Schedule
  auto* schedule_header = new QHBoxLayout;
  auto* schedule_title = new QLabel(tr("Schedule"), this);
  scale_font(schedule_title, ScaledFont{TextStyle::Headline});
  schedule_header->addWidget(schedule_title);
  schedule_header->addStretch(1);
  auto* help = new QToolButton(this);
  help->setObjectName(QStringLiteral("backupHelp"));
  help->setAutoRaise(true);
  follow_symbol_icon(help, QStringLiteral("questionmark.circle"), palette_role(QPalette::WindowText));
  scale_icon(help, 16);  // as much larger as the text
  help->setProperty("topic", QStringLiteral("backup#back-up-on-a-schedule"));
  help->setToolTip(tr("Help"));
  help->setAccessibleName(tr("Help"));
  connect(help, &QToolButton::clicked, this, [this] {
    // The callback may be empty, and calling an empty std::function throws.
    if (open_help_) open_help_(QStringLiteral("backup#back-up-on-a-schedule"));
  });
  schedule_header->addWidget(help);
  column->addLayout(schedule_header);

  auto* schedule = new QFormLayout;
  frequency_ = new QComboBox(this);
  frequency_->setObjectName(QStringLiteral("backupFrequency"));
  // Item positions equal the enum's values, which lets refresh() select an entry by casting the
  // frequency to an index. The stored word travels along as item data.
  for (int index = 0; index < 3; ++index)
    frequency_->addItem(frequency_label(static_cast<BackupFrequency>(index)), QString::fromLatin1(kFrequencyNames[index]));
  schedule->addRow(titled(tr("Back up automatically"),
                          tr("While Veltrix is open, in the background, without stopping anything you are doing. If it "
                             "was closed at that time, it backs up once when it next opens."),
                          this),
                   frequency_);

  // Label and picker share one widget, so refresh() hides the whole row with a single call.
  day_row_ = new QWidget(this);
  weekday_ = new QComboBox(day_row_);
  weekday_->setObjectName(QStringLiteral("backupWeekday"));
  for (int day = 0; day < 7; ++day)
    weekday_->addItem(weekday_name(static_cast<BackupWeekday>(day)), QString::fromLatin1(kWeekdayNames[day]));
  auto* day_layout = new QHBoxLayout(day_row_);
  day_layout->setContentsMargins(0, 0, 0, 0);
  day_layout->addWidget(new QLabel(tr("Day"), day_row_));
  day_layout->addStretch(1);
  day_layout->addWidget(weekday_);
  schedule->addRow(day_row_);

  time_row_ = new QWidget(this);
  time_ = new QTimeEdit(time_row_);
  time_->setObjectName(QStringLiteral("backupTime"));
  time_->setDisplayFormat(QStringLiteral("HH:mm"));
  auto* time_layout = new QHBoxLayout(time_row_);
  time_layout->setContentsMargins(0, 0, 0, 0);
  time_layout->addWidget(new QLabel(tr("Time"), time_row_));
  time_layout->addStretch(1);
  time_layout->addWidget(time_);
  schedule->addRow(time_row_);

  auto* folder_row = new QHBoxLayout;
  // Starts out empty; refresh() sets the path and hides the label while no folder is chosen.
  folder_ = new ElidedPathLabel(QString(), this);
  folder_->setObjectName(QStringLiteral("backupFolderPath"));
  choose_ = new QPushButton(this);
  choose_->setObjectName(QStringLiteral("backupChooseFolder"));
  choose_->setAutoDefault(false);
  // The path takes the spare width and is shortened when there is too little, while the button
  // keeps its own size.
  folder_row->addWidget(folder_, 1);
  folder_row->addWidget(choose_);
  schedule->addRow(titled(tr("Folder"),
                          tr("Another disk, a NAS or a synced folder. If it isn't there when a backup is due — a NAS "
                             "not mounted — Veltrix says so quietly and tries again at the next check."),
                          this),
                   folder_row);

  keep_ = new QSpinBox(this);
  keep_->setObjectName(QStringLiteral("backupKeep"));
  // The same limits as the clamp in refresh(). The lowest value is 1, so the control can't ask for
  // no backup to be kept.
  keep_->setRange(1, 999);
  keep_->setSingleStep(1);
  // The title is left empty because it contains the number; refresh() writes it, for example "Keep
  // the last 5".
  schedule->addRow(titled(QString(),
                          tr("After each scheduled backup, older ones in this folder are deleted, oldest first. Only "
                             "files named veltrix-backup-….zip are touched."),
                          this, &keep_title_),
                   keep_);
  keep_title_->setObjectName(QStringLiteral("backupKeepTitle"));
  column->addLayout(schedule);

  // Status
  auto* status_title = new QLabel(tr("Status"), this);
  scale_font(status_title, ScaledFont{TextStyle::Headline});
  column->addWidget(status_title);
  auto* status = new QFormLayout;
  auto* last_row = new QHBoxLayout;
  last_ = new QLabel(this);
  last_->setObjectName(QStringLiteral("backupLastSuccess"));
  last_->setTextFormat(Qt::PlainText);
  show_last_ = new QPushButton(tr("Show in File Manager"), this);
  show_last_->setObjectName(QStringLiteral("backupShowLast"));
  show_last_->setFlat(true);
  show_last_->setAutoDefault(false);
  last_row->addWidget(last_);
  last_row->addWidget(show_last_);
  last_row->addStretch(1);
  status->addRow(tr("Last backup"), last_row);

  // Mark and text sit in one widget, so the row can disappear when describe() has nothing to say.
  result_ = new QWidget(this);
  result_->setObjectName(QStringLiteral("backupLastResult"));
  auto* result_layout = new QHBoxLayout(result_);
  result_layout->setContentsMargins(0, 0, 0, 0);
  result_layout->setSpacing(6);
  result_mark_ = new SymbolImage(QStringLiteral("checkmark.circle"), PaletteColour(secondary_text), 14, result_);
  result_mark_->setObjectName(QStringLiteral("mark"));
  result_layout->addWidget(result_mark_, 0, Qt::AlignTop);
  result_text_ = plain_label(QString(), ScaledFont{TextStyle::Callout}, result_, false, true);
  result_text_->setObjectName(QStringLiteral("text"));
  result_layout->addWidget(result_text_, 1);
  status->addRow(result_);

  next_ = new QLabel(this);
  next_->setObjectName(QStringLiteral("backupNext"));
  next_->setTextFormat(Qt::PlainText);
  status->addRow(tr("Next backup"), next_);

  auto* now_row = new QHBoxLayout;
  now_row->addStretch(1);
  running_ = new QProgressBar(this);
  running_->setObjectName(QStringLiteral("backupRunning"));
  // An empty range makes the bar a moving busy sign with no percentage.
  running_->setRange(0, 0);
  running_->setTextVisible(false);
  running_->setFixedWidth(40);
  now_row->addWidget(running_);
  now_ = new QPushButton(tr("Back Up Now"), this);
  now_->setObjectName(QStringLiteral("backupNow"));
  now_->setAutoDefault(false);
  now_row->addWidget(now_);
  status->addRow(now_row);
  column->addLayout(status);

  // Connected after the lists are filled: adding the first item to an empty combo box already
  // changes its index from -1 to 0, and that would otherwise be written to the model as the user's
  // choice.
  connect(frequency_, &QComboBox::currentIndexChanged, this, [this](int index) {
    // An index below zero means that nothing is selected, so there is no word to store.
    if (loading_ || index < 0) return;
    // Stores the word from the item data, such as "weekly", and not the label, which changes with
    // the language.
    model_.set_backup_frequency(frequency_->itemData(index).toString().toStdString());
    schedule_changed();
  });
  connect(weekday_, &QComboBox::currentIndexChanged, this, [this](int index) {
    if (loading_ || index < 0) return;
    model_.set_backup_weekday(weekday_->itemData(index).toString().toStdString());
    schedule_changed();
  });
  connect(time_, &QTimeEdit::timeChanged, this, [this](QTime picked) {
    if (loading_) return;
    // Hours and minutes are stored and seconds are dropped: five past seven becomes "07:05".
    model_.set_backup_time(stored_time(picked.hour(), picked.minute()).toStdString());
    schedule_changed();
  });
  connect(keep_, &QSpinBox::valueChanged, this, [this](int value) {
    if (loading_) return;
    // How many are kept is read at each backup: the scheduler goes on as it is.
    model_.set_backup_keep(value);
    // Needed for the title, which repeats the number just picked.
    refresh();
  });
  connect(choose_, &QPushButton::clicked, this, &BackupSettingsView::choose_folder);
  connect(show_last_, &QPushButton::clicked, this, [this] {
    // Reads the result at the time of the click, so the button opens the file of the latest
    // backup. Without a result or a platform, or when the outcome isn't Written, the click does
    // nothing.
    const auto& result = model_.backup_last_result();
    if (!result || !services_.platform) return;
    if (const auto* written = std::get_if<appmodel::ScheduledBackupResult::Written>(&result->outcome))
      services_.platform->reveal_in_file_manager(QString::fromStdString(written->path));
  });
  // The model is the context object and the lambda holds a pointer to it, so the call doesn't go
  // through this view.
  connect(now_, &QPushButton::clicked, &model_,
          [model = &model_] { model->back_up_now(); });

  // The braced list needs elements of one type, so a signal with other parameters can't simply be
  // added here and needs its own connect().
  for (auto signal : {&appmodel::BackupModel::backup_last_success_changed,
                      &appmodel::BackupModel::backup_last_result_changed,
                      &appmodel::BackupModel::next_backup_check_changed,
                      &appmodel::BackupModel::scheduled_backup_running_changed,
                      &appmodel::BackupModel::backup_changed})
    connect(&model_, signal, this, &BackupSettingsView::refresh);
  refresh();
}

// Called after the new value has been stored, so that the scheduler starts again with the changed
// schedule and refresh() shows it.
void BackupSettingsView::schedule_changed() {
  model_.restart_backup_scheduler();
  refresh();
}

void BackupSettingsView::choose_folder() {
  if (!services_.platform) return;
  // With no folder set, the chooser is given an empty string as the current one.
  const QString current = QString::fromStdString(model_.backup_schedule().folder.value_or(std::string()));
  const auto chosen = services_.platform->choose_folder_explained(
      tr("Folder for Scheduled Backups"),
      tr("Choose where Veltrix writes its backups — another disk, a NAS or a synced folder is "
         "best."),
      tr("Choose"), current);
  // No answer, or an empty one, leaves the stored folder and the running scheduler as they are.
  if (!chosen || chosen->isEmpty()) return;
  model_.set_backup_folder(chosen->toStdString());
  schedule_changed();
}

// Sets the controls and the status lines from the model in one go. It runs often, on user changes
// as well as on signals, so it must not write to the model itself.
void BackupSettingsView::refresh() {
  const appmodel::BackupSchedule schedule = model_.backup_schedule();
  // Without this, moving the frequency from off to weekly here would fire its handler, which
  // stores the value, restarts the scheduler and calls refresh() again before the other controls
  // are set.
  loading_ = true;
  frequency_->setCurrentIndex(static_cast<int>(schedule.frequency));
  weekday_->setCurrentIndex(static_cast<int>(schedule.weekday));
  const auto [hour, minute] =
      time_of_day_parts(QString::fromStdString(schedule.time));
  // Catches what time_of_day_parts() lets through: 25 and 99 make an invalid QTime, and the
  // control shows 17:00, the same fallback as for text that can't be read.
  const QTime shown(hour, minute);
  time_->setTime(shown.isValid() ? shown : QTime(17, 0));
  // Clamped while still 64 bits wide, before the cast to int: 0 shows as 1 and 5000 as 999. The
  // value in the model stays unchanged.
  keep_->setValue(static_cast<int>(std::clamp<std::int64_t>(schedule.keep, 1, 999)));
  loading_ = false;

  day_row_->setVisible(schedule.frequency == BackupFrequency::Weekly);
  time_row_->setVisible(schedule.frequency != BackupFrequency::Off);
  const QString folder = QString::fromStdString(schedule.folder.value_or(std::string()));
  folder_->set_path(with_home_tilde(folder, home_folder()));
  // After set_path(), which has just set the tooltip to the form with the tilde; this puts the
  // full path there.
  folder_->setToolTip(folder);
  folder_->setVisible(!folder.isEmpty());
  choose_->setText(folder.isEmpty() ? tr("Choose…") : tr("Change…"));
  // Uses the control's value, so the title agrees with the clamped number beside it.
  keep_title_->setText(tr("Keep the last %1").arg(keep_->value()));

  // Status
  const auto& success = model_.backup_last_success();
  if (success) {
    // A time before 1970 is raised to 0 before the cast, as a negative number would become a huge
    // unsigned one.
    last_->setText(date_and_time_ms(static_cast<std::uint64_t>(
        std::max<std::int64_t>(0, std::chrono::duration_cast<std::chrono::milliseconds>(success->time_since_epoch()).count()))));
    set_text_colour(last_, palette_role(QPalette::WindowText));
  } else {
    last_->setText(tr("none yet"));
    set_text_colour(last_, PaletteColour(secondary_text));
  }
  const auto& result = model_.backup_last_result();
  const auto* written = result ? std::get_if<appmodel::ScheduledBackupResult::Written>(&result->outcome) : nullptr;
  // The button needs a past success, a last outcome of Written and a file that still exists. If
  // Monday's backup was written and Tuesday's failed, the date of the success stays but the button
  // goes.
  show_last_->setVisible(success && written && QFileInfo::exists(QString::fromStdString(written->path)));
  const std::optional<QString> said = result ? describe(*result) : std::nullopt;
  // A backup that went through with nothing deleted has no sentence, so the row is hidden.
  result_->setVisible(said.has_value());
  if (said) {
    // Decides between the warning triangle in the caution colour and the quiet tick; a sentence
    // about deleted older backups gets the tick.
    const bool trouble = describes_trouble(*result);
    result_mark_->set_symbol(trouble ? QStringLiteral("exclamationmark.triangle.fill") : QStringLiteral("checkmark.circle"),
                             trouble ? severity_mark(SeverityColour::CautionMark) : PaletteColour(secondary_text));
    result_text_->setText(*said);
  }

  NextBackupFacts facts;
  facts.frequency = schedule.frequency;
  facts.has_folder = schedule.folder.has_value();
  facts.now = services_.clock->now();
  // The due time is worked out only for a schedule that is on and has a folder. In the other cases
  // it stays unset, and next_backup_text() answers before it looks at it.
  if (facts.frequency != BackupFrequency::Off && facts.has_folder)
    facts.due = appmodel::backups::due_at(schedule, model_.backup_last_success(),
                                          QTimeZone::systemTimeZone());
  facts.next_check = model_.next_backup_check();
  facts.notice = model_.backup_notice().has_value();
  next_->setText(next_backup_text(facts));

  running_->setVisible(model_.scheduled_backup_running());
  // Disabled without a folder, during a scheduled backup, and as long as the model holds any
  // backup state, even that of a finished one that hasn't been closed.
  now_->setEnabled(schedule.folder.has_value() &&
                   !model_.scheduled_backup_running() &&
                   !model_.backup());
}

}  // namespace veltrix::ui
