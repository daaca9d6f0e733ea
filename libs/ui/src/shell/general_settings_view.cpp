// GeneralSettingsView: display, repair sheet and update settings.

#include "veltrix/ui/shell/general_settings_view.hpp"

#include <QtCore/QUrl>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QSpacerItem>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "veltrix/appmodel/connect/connect_model.hpp"
#include "veltrix/appmodel/core_actions.hpp"
#include "veltrix/appmodel/core_facts.hpp"
#include "veltrix/appmodel/library/library_model.hpp"
#include "veltrix/appmodel/model_services.hpp"
#include "veltrix/appmodel/repair/repair_model.hpp"
#include "veltrix/appmodel/update/app_updater.hpp"
#include "veltrix/ui/shell/settings_texts.hpp"
#include "veltrix/ui/toolbox/severity_palette.hpp"
#include "veltrix/ui/toolbox/symbol_icon.hpp"
#include "veltrix/ui/toolbox/tab_moves_on.hpp"
#include "veltrix/ui/toolbox/text_size_root.hpp"
#include "veltrix/ui/toolbox/view_parts.hpp"
#include "veltrix/ui/toolbox/sheet_formats.hpp"

namespace veltrix::ui {
namespace {

// A control's second line: the caption style, secondary, wrapping.
QLabel* description(const QString& text, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setWordWrap(true);
  label->setTextFormat(Qt::PlainText);
  scale_font(label, ScaledFont{TextStyle::Caption});
  use_secondary_text(label);
  return label;
}

// The field grows with its lines, two at least and five at most; more scroll inside it.
void fit_lines(QPlainTextEdit* field) {
  const int line = field->fontMetrics().lineSpacing();
  // The frame and the document's margin each count twice, for top and bottom; without them the
  // last line would be cut off.
  const int frame = 2 * (field->frameWidth() + static_cast<int>(field->document()->documentMargin()));
  // Blocks are the lines as typed, so a long line that wraps still counts as one. One block gets
  // room for two and seven get room for five; with a line of 16 and a frame of 10, three blocks
  // make 58.
  field->setFixedHeight(line * std::clamp(field->document()->blockCount(), 2, 5) + frame);
}

QString host_of(const std::string& url) {
  // A text in which QUrl finds no host comes back whole, so the caption still names something.
  const QString host = QUrl(QString::fromStdString(url)).host();
  return host.isEmpty() ? QString::fromStdString(url) : host;
}

constexpr int kTabWidth = 520;

}  // namespace

// Builds the tab from top to bottom, loading stored values into the controls before their signals
// are connected where a signal would write them back. The updater may be null; the update rows
// then show as unavailable. The last two calls fill the labels left empty on the way.
GeneralSettingsView::GeneralSettingsView(Models models, appmodel::AppUpdater* updater,
                                         std::function<void(const QString&)> open_help,
                                         QWidget* parent)
    : QWidget(parent), models_(models), updater_(updater), open_help_(std::move(open_help)) {
  setObjectName(QStringLiteral("generalSettings"));
  // 520 wide beside the 13-pixel body, as much wider as the text (its size
  // and the desktop's font): the tab's rows and buttons keep their room.
  fix_scaled_width(this, kTabWidth);
  auto* column = new QVBoxLayout(this);
  // The tab takes exactly the size its layout asks for, so a wide child would widen the whole tab;
  // the spacer and keep_width further down exist to hold it.
  column->setSizeConstraint(QLayout::SetFixedSize);

  // What the settings store has to say: a file that did not read, changes
  // that will not be kept. Shown only while there is something to say.
  settings_problem_ = new QLabel(this);
  settings_problem_->setObjectName(QStringLiteral("settingsProblem"));
  settings_problem_->setWordWrap(true);
  settings_problem_->setTextFormat(Qt::PlainText);
  settings_problem_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  scale_font(settings_problem_, ScaledFont{TextStyle::Callout});
  // Starts from the label's own palette so that the text colour alone changes, and the fault
  // colour is picked to suit that palette.
  QPalette fault = settings_problem_->palette();
  fault.setColor(QPalette::WindowText, severity_colour(SeverityColour::Fault, fault));
  settings_problem_->setPalette(fault);
  column->addWidget(settings_problem_);
  connect(&models_.facts, &appmodel::CoreFacts::settings_problem_changed, this,
          &GeneralSettingsView::refresh_problem);
  // The signal tells of later changes; a problem already there when the tab is built needs this
  // first look.
  refresh_problem();

  // Display
  column->addWidget(section(tr("Display"), QStringLiteral("report#sensors")));
  auto* display = new QFormLayout;
  temperature_ = new QComboBox(this);
  temperature_->setObjectName(QStringLiteral("temperatureUnit"));
  const client::TemperatureUnit stored = models_.facts.temperature_unit();
  for (const auto& [unit, title] : temperature_choices(client::system_locale().fahrenheit)) {
    // The unit's raw value travels as the item's data, so the choice is read back from that and
    // not from the translated title. The length is passed along, so no terminating zero is relied
    // on.
    temperature_->addItem(title, QString::fromLatin1(unit.raw_value().data(), unit.raw_value().size()));
    // The stored unit is selected before the signal below is connected, so filling the box does
    // not store it again.
    if (unit == stored) temperature_->setCurrentIndex(temperature_->count() - 1);
  }
  // Item data that names no known unit falls back to System.
  connect(temperature_, &QComboBox::currentIndexChanged, this, [this](int index) {
    models_.actions.store_temperature_unit(
        client::TemperatureUnit::from_raw(temperature_->itemData(index).toString().toStdString())
            .value_or(client::TemperatureUnit::System));
    // The engine's sentences follow the unit from now on.
    models_.connect.apply_locale();
  });
  auto* temperature_label = new QWidget(this);
  auto* temperature_lines = new QVBoxLayout(temperature_label);
  // No margins, so the two lines sit level with the box beside them in the form.
  temperature_lines->setContentsMargins(0, 0, 0, 0);
  temperature_lines->addWidget(new QLabel(tr("Temperature"), temperature_label));
  temperature_lines->addWidget(description(
      tr("How sensor readings are shown. Fixtures report °C, and a saved report keeps what they reported — this "
         "changes only what you see."),
      temperature_label));
  display->addRow(temperature_label, temperature_);
  column->addLayout(display);

  // Repair Sheet
  column->addWidget(section(tr("Repair Sheet"), QStringLiteral("repair-sheet")));
  auto* repair = new QFormLayout;
  shop_ = new QPlainTextEdit(this);
  shop_->setObjectName(QStringLiteral("repairSheetShop"));
  shop_->setPlaceholderText(tr("Name, phone, email"));
  tab_moves_on(shop_);
  // Set before textChanged is connected, so loading the text does not write it straight back.
  shop_->setPlainText(
      QString::fromStdString(models_.repair.repair_sheet_shop().value_or(std::string())));
  // A new text size changes the line spacing, so the field's height has to be worked out again
  // even though its text is the same.
  follow_text_scale(shop_, [this](double) { fit_lines(shop_); });
  // Stored at each edit, with no button to confirm; a typed or removed line also changes the
  // height.
  connect(shop_, &QPlainTextEdit::textChanged, this, [this] {
    models_.repair.set_repair_sheet_shop(shop_->toPlainText().toStdString());
    fit_lines(shop_);
  });
  auto* shop_label = new QWidget(this);
  auto* shop_lines = new QVBoxLayout(shop_label);
  shop_lines->setContentsMargins(0, 0, 0, 0);
  shop_lines->addWidget(new QLabel(tr("Shop name and contact"), shop_label));
  shop_lines->addWidget(description(tr("Printed at the top of every repair sheet, a line at a time."), shop_label));
  repair->addRow(shop_label, shop_);
  column->addLayout(repair);

  // Updates
  column->addWidget(section(tr("Updates"), QString()));
  auto* updates = new QFormLayout;
  automatic_ = new QCheckBox(tr("Automatically check for app updates"), this);
  automatic_->setObjectName(QStringLiteral("automaticUpdates"));
  // This stores the user's own click; refresh_updates() blocks the signal while it sets the box
  // itself.
  connect(automatic_, &QCheckBox::toggled, this, [this](bool on) {
    if (updater_) updater_->set_automatically_checks(on);
  });
  automatic_caption_ = description(QString(), this);
  automatic_caption_->setObjectName(QStringLiteral("automaticUpdatesCaption"));
  updates->addRow(automatic_);
  updates->addRow(automatic_caption_);
  feed_ = new QLabel(this);
  feed_->setObjectName(QStringLiteral("updateFeed"));
  feed_->setTextFormat(Qt::PlainText);
  feed_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  updates->addRow(tr("Update feed"), feed_);
  auto* version_row = new QHBoxLayout;
  // Without an updater the version comes from the application itself, so the row is filled either
  // way.
  auto* version = new QLabel(
      QString::fromStdString(appmodel::version_description(updater_ ? updater_->current() : appmodel::app_version())),
      this);
  version->setObjectName(QStringLiteral("appVersion"));
  scale_font(version, ScaledFont{TextStyle::Body, std::nullopt, false, true});
  check_now_ = new QPushButton(tr("Check Now"), this);
  check_now_->setObjectName(QStringLiteral("checkNow"));
  connect(check_now_, &QPushButton::clicked, this, [this] {
    if (updater_) updater_->check_now();
  });
  version_row->addStretch();
  version_row->addWidget(version);
  version_row->addWidget(check_now_);
  updates->addRow(tr("Veltrix"), version_row);

  auto* check_pid = new QCheckBox(tr("Check for PID library updates when connecting"), this);
  check_pid->setObjectName(QStringLiteral("checkPidLibraryUpdates"));
  // Checked before the connection is made, so showing the stored choice does not store it again.
  check_pid->setChecked(models_.library.checks_pid_library());
  connect(check_pid, &QCheckBox::toggled, this,
          [this](bool on) { models_.library.set_checks_pid_library(on); });
  updates->addRow(check_pid);
  const auto library = models_.library.pid_library();
  auto* pid_caption_row = new QHBoxLayout;
  // The caption names the host of the library in use, or that of the default address when there is
  // no library yet.
  auto* pid_caption = description(
      pid_update_caption(host_of(library ? library->url : client::PidLibrary::default_url())), this);
  pid_caption->setObjectName(QStringLiteral("pidUpdatesCaption"));
  pid_caption_row->addWidget(pid_caption, 1, Qt::AlignTop);
  // With an empty title section() gives the help button alone, without heading, stretch or top
  // margin, so it lines up with the caption's first line.
  if (QWidget* help = section(QString(), QStringLiteral("pid-library#updates")))
    pid_caption_row->addWidget(help, 0, Qt::AlignTop);
  updates->addRow(pid_caption_row);

  auto* installed_column = new QVBoxLayout;
  installed_column->setSpacing(2);
  installed_ = new QLabel(this);
  installed_->setObjectName(QStringLiteral("pidLibraryVersion"));
  installed_->setAlignment(Qt::AlignRight);
  scale_font(installed_, ScaledFont{TextStyle::Body, std::nullopt, false, true});
  // Left empty here; refresh() sets the text, or hides the line when there is no check to tell of.
  checked_ = description(QString(), this);
  checked_->setObjectName(QStringLiteral("pidLibraryChecked"));
  checked_->setAlignment(Qt::AlignRight);
  installed_column->addWidget(installed_);
  installed_column->addWidget(checked_);
  updates->addRow(tr("PID library"), installed_column);

  auto* show_row = new QHBoxLayout;
  auto* show_library = new QPushButton(tr("Show PID Library…"), this);
  show_library->setObjectName(QStringLiteral("showPidLibrary"));
  connect(show_library, &QPushButton::clicked, this, [this] {
    // The settings window goes first; the sheet then shows in the main window.
    window()->close();
    models_.library.show_pid_library();
  });
  show_row->addStretch();
  show_row->addWidget(show_library);
  updates->addRow(show_row);
  column->addLayout(updates);

  // The tab keeps the width it was given, whatever a wrapped caption would
  // ask for (a long line at a large text: the tab had widened past the
  // screen and the window scrolled sideways): a caption that asks for more
  // than the tab holds takes the width its row gives it and wraps there.
  auto* keeps_width = new QSpacerItem(0, 0, QSizePolicy::Fixed, QSizePolicy::Fixed);
  // Has no height and just holds the column open: with wide captions ignored, this item keeps the
  // tab at its full width.
  column->addItem(keeps_width);
  // Works out the room between the margins and fits the captions to it. A scaled width of 520 with
  // margins of 9 on each side leaves 502; the floor of 1 keeps the result positive.
  const auto keep_width = [this, column, keeps_width] {
    const QMargins margins = column->contentsMargins();
    const int inside =
        std::max(1, scaled_width_within(this, kTabWidth, text_scale_of(this)) - margins.left() - margins.right());
    keeps_width->changeSize(inside, 0, QSizePolicy::Fixed, QSizePolicy::Fixed);
    // The search goes through nested rows as well, so captions inside label columns are fitted
    // too; labels that do not wrap keep their policy.
    for (QLabel* label : findChildren<QLabel*>()) {
      if (!label->wordWrap()) continue;
      QSizePolicy policy = label->sizePolicy();
      // Ignored stops a label's size hint from widening the tab: one asking for 700 where 502 fit
      // takes 502 and wraps. Preferred is set again once it fits, so a smaller text undoes the
      // change. The policy is a copy, so its vertical part is kept.
      policy.setHorizontalPolicy(label->sizeHint().width() > inside ? QSizePolicy::Ignored : QSizePolicy::Preferred);
      label->setSizePolicy(policy);
    }
    // Changing a spacer's size does not tell the layout, which would go on using its cached sizes.
    column->invalidate();
  };
  // Again once every caption has its font at the new size.
  follow_text_scale(this, [this, keep_width](double) {
    keep_width();
    // The queued call is tied to this view, so it is dropped if the view is destroyed before it
    // runs.
    QMetaObject::invokeMethod(this, keep_width, Qt::QueuedConnection);
  });

  if (updater_) connect(updater_, &appmodel::AppUpdater::changed, this, &GeneralSettingsView::refresh_updates);
  // Needed without an updater too, as this call disables the controls and sets the texts for
  // having no feed.
  refresh_updates();
  refresh();
}

// Either part may be empty: a title alone gives a heading without help, as for Updates, and a
// topic alone gives just the button.
QWidget* GeneralSettingsView::section(const QString& title, const QString& topic) {
  // A section's header: its title, room, and the help of its topic.
  auto* row = new QWidget(this);
  auto* layout = new QHBoxLayout(row);
  layout->setContentsMargins(0, title.isEmpty() ? 0 : 8, 0, 0);
  if (!title.isEmpty()) {
    auto* heading = new QLabel(title, row);
    scale_font(heading, ScaledFont{TextStyle::Headline});
    layout->addWidget(heading);
    layout->addStretch();
  }
  if (!topic.isEmpty()) {
    auto* help = new QToolButton(row);
    // The topic is part of the name, which tells the tab's help buttons apart.
    help->setObjectName(QStringLiteral("help:") + topic);
    help->setIcon(symbol_icon(QStringLiteral("questionmark.circle"), palette().color(QPalette::WindowText)));
    // As much larger as the heading beside it.
    follow_text_scale(help, [help](double scale) {
      // 14 pixels at a ratio of 1, rounded to whole pixels: a ratio of 1.5 gives 21.
      const int side = static_cast<int>(std::lround(14 * text_ratio(scale)));
      help->setIconSize(QSize(side, side));
    });
    help->setAutoRaise(true);
    help->setToolTip(tr("Help"));
    // The topic is captured by value because the click comes long after this call has returned.
    connect(help, &QToolButton::clicked, this, [this, topic] {
      if (open_help_) open_help_(topic);
    });
    layout->addWidget(help);
  }
  return row;
}

// Shows the updater's state in the update rows. A missing updater and one that is not available
// are treated alike: the box is cleared and disabled, and the texts say there is no feed.
void GeneralSettingsView::refresh_updates() {
  const bool available = updater_ && updater_->available();
  {
    // setChecked() would emit toggled, and the handler would store the shown value as the user's
    // choice: a box cleared for want of a feed would switch automatic checks off. The braces end
    // the blocking right after this one change.
    const QSignalBlocker quiet(automatic_);
    automatic_->setChecked(available && updater_->automatically_checks());
  }
  automatic_->setEnabled(available);
  automatic_caption_->setText(available ? app_update_caption(QString::fromStdString(updater_->feed_host()))
                                         : app_update_caption_without_feed());
  feed_->setText(available ? QString::fromStdString(updater_->feed_url()) : tr("no update feed set"));
  // `available` already includes the null test, so the updater is not touched when there is none.
  check_now_->setEnabled(available && updater_->can_check());
}

// Without a problem the label is hidden as well as emptied, so the layout keeps no room for it at
// the top.
void GeneralSettingsView::refresh_problem() {
  const std::optional<std::string> problem = models_.facts.settings_problem();
  settings_problem_->setText(problem ? QString::fromStdString(*problem) : QString());
  settings_problem_->setVisible(problem.has_value());
}

// Reads the PID library's version and last check from the model. No signal here reports a change
// in them, so they are as fresh as the last call.
void GeneralSettingsView::refresh() {
  installed_->setText(installed_text(models_.library.pid_library_installed()));
  const auto checked = checked_line(models_.library.pid_library_checked_at());
  checked_->setText(checked.value_or(QString()));
  checked_->setVisible(checked.has_value());
}

// Read again each time the tab is shown, which picks up a library installed or checked while it
// was hidden.
void GeneralSettingsView::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  refresh();
  refresh_updates();
}

}  // namespace veltrix::ui
