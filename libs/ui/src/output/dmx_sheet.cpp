// DmxSheet: the sheet's frame, its level controls and its hand-over to the model.

#include "veltrix/ui/output/dmx_sheet.hpp"

#include <QtCore/QSignalBlocker>
#include <QtGui/QGuiApplication>
#include <QtGui/QScreen>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QSlider>
#include <QtWidgets/QToolButton>
#include <algorithm>
#include <cmath>

#include "veltrix/ui/toolbox/disclosure_button.hpp"
#include "veltrix/ui/toolbox/text_size.hpp"
#include "veltrix/appmodel/output/output_model.hpp"
#include "veltrix/ui/output/channel_entry.hpp"
#include "veltrix/ui/output/dmx_rules.hpp"
#include "veltrix/ui/output/dmx_slot_delegate.hpp"
#include "veltrix/ui/output/dmx_slot_model.hpp"
#include "veltrix/ui/output/dmx_slot_table.hpp"
#include "veltrix/ui/output/level_presets.hpp"
#include "veltrix/ui/output/level_text.hpp"
#include "veltrix/ui/toolbox/plain_label.hpp"
#include "veltrix/ui/toolbox/severity_palette.hpp"
#include "veltrix/ui/toolbox/sheet_placement.hpp"
#include "veltrix/ui/toolbox/window_fit.hpp"
#include "veltrix/ui/toolbox/symbol_icon.hpp"

namespace veltrix::ui {
namespace {

// Builds the DMX dialog once and then keeps it in step with the output model, which owns the
// state. A user's change goes through edit, which alters a copy and hands it to the model; the
// model's change signals run refresh, which writes the state back into the widgets with their own
// signals blocked where they would loop. The uid taken at construction ties the dialog to one
// unit, so both paths stop when the model holds another sheet or none. At its end refresh compares
// plan signatures and tells the model when the levels to send have changed. If the model has no
// sheet, this helper supplies a default one, so construction still works.
appmodel::DmxState opened(const appmodel::OutputModel& output) {
  return output.dmx().value_or(appmodel::DmxState{});
}

constexpr int kDmxSheetWidth = 860;
constexpr int kDmxSheetPadding = 20;  // on either side of the content

QString heading_of(const appmodel::OutputModel& output) {
  return QCoreApplication::translate("DmxSheet", "Send DMX to %1")
      .arg(QString::fromStdString(opened(output).title));
}

}  // namespace

// The base class is constructed before output_ is set, so heading and subtitle read the parameter.
// Both are computed here only; refresh does not renew them.
DmxSheet::DmxSheet(appmodel::OutputModel& output, std::function<void(const QString&)> open_help,
                   QWidget* parent)
    : SheetFrame(heading_of(output), dmx_subtitle(opened(output)), parent), output_(output) {
  setFixedWidth(kDmxSheetWidth);  // widened at each showing by what the text adds (fit_width)
  setObjectName(QStringLiteral("dmxSheet"));
  // A snapshot for the parts that stay fixed while the dialog lives, such as the warnings, the
  // source line and the checkbox label.
  const appmodel::DmxState sheet = opened(output_);
  uid_ = sheet.uid;
  // Must be set before the refresh at the end of the constructor; otherwise merely opening the
  // dialog would count as a change of levels.
  signature_ = sheet.plan_signature();

  set_help(QStringLiteral("send-dmx"), open_help);

  QVBoxLayout* column = body();
  // What the report leaves unknown; fixed while the sheet is open.
  for (const QString& text : dmx_unknowns(sheet)) {
    auto* row = new QHBoxLayout;
    row->setSpacing(6);
    row->addWidget(
        new SymbolImage(QStringLiteral("questionmark.circle"), PaletteColour(secondary_text), 12, this),
        0, Qt::AlignTop);
    QLabel* warning = plain_label(text, ScaledFont{TextStyle::Caption}, this, true, true);
    warning->setObjectName(QStringLiteral("dmxUnknown"));
    row->addWidget(warning, 1);
    column->addLayout(row);
  }
  // Only rows taken from a model file name a source here; where the starting levels came from is
  // added in the tooltip.
  if (sheet.row_source == appmodel::DmxRowSource::Profile && sheet.layout_source) {
    QLabel* source = plain_label(tr("Source: %1").arg(QString::fromStdString(*sheet.layout_source)),
                                 ScaledFont{TextStyle::Caption}, this, true);
    source->setObjectName(QStringLiteral("dmxSource"));
    source->setToolTip(source_tooltip(*sheet.layout_source, sheet.starts_source));
    column->addWidget(source);
  }

  everything_ = new QCheckBox(everything_label(sheet.row_source), this);
  everything_->setObjectName(QStringLiteral("dmxEverything"));
  connect(everything_, &QCheckBox::toggled, this,
          [this](bool on) { edit([on](auto& s) { s.everything = on; }); });
  column->addWidget(everything_);

  // The levels: the chosen channel of a unit without rows, the one level, or the slot table.
  channel_entry_ = new ChannelEntry(this);
  connect(channel_entry_, &ChannelEntry::channel_chosen, this,
          [this](int channel) { edit([channel](auto& s) { s.channel = channel; }); });
  column->addWidget(channel_entry_);

  single_level_ = new QWidget(this);
  single_level_->setObjectName(QStringLiteral("dmxSingleLevel"));
  auto* level_row = new QHBoxLayout(single_level_);
  level_row->setContentsMargins(0, 0, 0, 0);
  level_row->addWidget(plain_label(tr("Level"), ScaledFont{TextStyle::Body}, single_level_), 0,
                       Qt::AlignVCenter);
  level_slider_ = new QSlider(Qt::Horizontal, single_level_);
  level_slider_->setObjectName(QStringLiteral("dmxLevelSlider"));
  level_slider_->setAccessibleName(tr("Level"));
  level_slider_->setRange(0, 255);
  level_slider_->setSingleStep(1);
  level_slider_->setPageStep(16);
  // valueChanged also fires when code moves the slider, which is why refresh blocks it.
  connect(level_slider_, &QSlider::valueChanged, this,
          [this](int level) { edit([level](auto& s) { s.value = level; }); });
  level_row->addWidget(level_slider_, 1, Qt::AlignVCenter);
  level_text_ = new LevelText(single_level_);
  // The width follows the text size instead of the digits shown, so the slider beside it does not
  // shift as the level changes: 76 at ratio 1, 114 at 1.5.
  follow_text_scale(level_text_, [this](double scale) {
    level_text_->setFixedWidth(static_cast<int>(std::lround(76 * text_ratio(scale))));
  });
  level_row->addWidget(level_text_, 0, Qt::AlignVCenter);
  level_presets_ = new LevelPresets(single_level_);
  // The presets write the same field as the slider, and the slider itself moves only when refresh
  // reads that field back.
  connect(level_presets_, &LevelPresets::chosen, this,
          [this](int level) { edit([level](auto& s) { s.value = level; }); });
  level_row->addWidget(level_presets_, 0, Qt::AlignVCenter);
  column->addWidget(single_level_);

  slot_table_ = new DmxSlotTable(this);
  // The rows go in before the scale callback is registered, because that callback sizes the table
  // by its row count.
  slot_table_->set_rows(sheet.rows);
  connect(slot_table_, &DmxSlotTable::level_wanted, this,
          [this](std::optional<int> level, int channel) {
            // Capturing by reference is enough because edit calls the change before it returns. If
            // no row has the channel, the copy stays equal and edit sends nothing.
            edit([&](auto& s) { set_level(s, level, channel); });
          });
  column->addWidget(slot_table_);
  follow_text_scale(this, [this](double scale) {
    // The delegate's scale comes first: the row height and the wanted width used below are both
    // computed from it.
    slot_table_->delegate()->set_scale(scale);
    slot_table_->setFixedHeight(slot_scroll_height(slot_table_->slot_model()->rowCount(),
                                                   slot_table_->delegate()->row_height()));
    fit_width();
  });

  // The Frame disclosure.
  frame_disclosure_ = new DisclosureButton(this);
  frame_disclosure_->setObjectName(QStringLiteral("dmxFrameDisclosure"));
  frame_disclosure_->setText(tr("Frame"));
  frame_disclosure_->setCheckable(true);
  frame_disclosure_->setAutoRaise(true);
  frame_disclosure_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  scale_font(frame_disclosure_, ScaledFont{TextStyle::Callout});
  // Whether the section is open is kept in the model's state like any other field, so refresh sets
  // the arrow and the body's visibility from there.
  connect(frame_disclosure_, &QToolButton::toggled, this,
          [this](bool open) { edit([open](auto& s) { s.show_frame = open; }); });
  column->addWidget(frame_disclosure_);
  frame_body_ = new QWidget(this);
  auto* frame_column = new QVBoxLayout(frame_body_);
  frame_column->setContentsMargins(0, 4, 0, 0);
  frame_column->setSpacing(6);
  full_frame_ = new QCheckBox(tr("Full frame — all 512 slots, as a console sends"), frame_body_);
  full_frame_->setObjectName(QStringLiteral("dmxFullFrame"));
  connect(full_frame_, &QCheckBox::toggled, this,
          [this](bool on) { edit([on](auto& s) { s.full_frame = on; }); });
  frame_column->addWidget(full_frame_);
  frame_note_ = plain_label(QString(), ScaledFont{TextStyle::Caption}, frame_body_, true, true);
  frame_note_->setObjectName(QStringLiteral("dmxFrameNote"));
  frame_column->addWidget(frame_note_);
  column->addWidget(frame_body_);

  explanation_ = plain_label(QString(), ScaledFont{TextStyle::Caption}, this, true, true);
  explanation_->setObjectName(QStringLiteral("dmxExplanation"));
  column->addWidget(explanation_);

  // The bottom bar: the count and Reset All before the spacer, then the buttons.
  count_ = plain_label(QString(), ScaledFont{TextStyle::Caption}, this, true);
  count_->setObjectName(QStringLiteral("dmxCount"));
  reset_all_ = new QPushButton(tr("Reset All"), this);
  reset_all_->setObjectName(QStringLiteral("dmxResetAll"));
  // Push buttons in a QDialog take Enter by default when focused; turning that off leaves Enter to
  // Hold or Done.
  reset_all_->setAutoDefault(false);
  scale_font(reset_all_, ScaledFont{TextStyle::Caption});
  connect(reset_all_, &QPushButton::clicked, this, [this] { edit([](auto& s) { reset_all(s); }); });
  button_row()->insertWidget(0, count_);
  button_row()->insertWidget(1, reset_all_);
  release_ = new QPushButton(tr("Release"), this);
  release_->setObjectName(QStringLiteral("dmxRelease"));
  release_->setAutoDefault(false);
  // Release and Hold only call the model. The buttons change over when refresh sees the new held
  // state.
  connect(release_, &QPushButton::clicked, this, [this] { output_.release_dmx(); });
  button_row()->addWidget(release_);
  hold_ = add_default_button(tr("Hold"));
  hold_->setObjectName(QStringLiteral("dmxHold"));
  connect(hold_, &QPushButton::clicked, this, [this] { output_.run_dmx(); });
  // Hold and Done are both added as default buttons; refresh decides which one is visible and
  // actually the default.
  done_ = add_default_button(tr("Done"));
  done_->setObjectName(QStringLiteral("dmxDone"));
  // Done leaves the levels on the line: closing writes only the sheet away.
  connect(done_, &QPushButton::clicked, this, &QDialog::accept);

  connect(&output_, &appmodel::OutputModel::dmx_changed, this, &DmxSheet::refresh);
  // The hold report changes apart from the sheet, and the frame note quotes from it, so both
  // signals lead to the same refresh.
  connect(&output_, &appmodel::OutputModel::dmx_hold_changed, this,
          &DmxSheet::refresh);
  // The first fill: until here the controls have no values, and their visibility has not been
  // decided.
  refresh();
}

// The dialog may open on another screen than the one measured before, so the width is worked out
// again ahead of the base class's handling.
void DmxSheet::showEvent(QShowEvent* event) {
  fit_width();  // on the screen it shows on
  SheetFrame::showEvent(event);
}

void DmxSheet::fit_width() {
  // Wider than its own 860 by what the text size adds to the slot table's
  // columns, as far as the screen allows.
  int width = kDmxSheetWidth;
  // Only the growth over actual size is added: a table wanting 1000 now and 800 at scale 1.0 makes
  // the dialog 860 + 200 = 1060 wide. Smaller text does not narrow it.
  if (!opened(output_).rows.empty())
    width += std::max(0, slot_table_->wanted_width() - slot_table_->wanted_width_at(1.0));
  // An empty rectangle means that no screen room is known, and the width then stays uncapped.
  if (const QRect room = screen_room(this); !room.isEmpty()) {
    // The window manager's borders count: before the sheet is framed, its window's.
    const QMargins frame = window_frame_margins(this);
    width = std::min(width, room.width() - frame.left() - frame.right());
  }
  // Unequal minimum and maximum widths mean that the width is not fixed yet, so it is set even if
  // it happens to match. Otherwise an unchanged width is left alone to spare a new layout.
  if (width != this->width() || minimumWidth() != maximumWidth()) setFixedWidth(width);
}

// The single path for changes to the sheet's fields. The change works on a copy, so the model sees
// one finished state and can compare it with its own.
void DmxSheet::edit(const std::function<void(appmodel::DmxState&)>& change) {
  // A late signal from a control must not alter another unit's sheet, so the edit is dropped.
  if (!output_.dmx() || output_.dmx()->uid != uid_) return;
  appmodel::DmxState sheet = *output_.dmx();
  change(sheet);
  // An edit that changes nothing is not sent, which also ends any echo between the widgets and the
  // model.
  if (sheet != *output_.dmx()) output_.edit_dmx_sheet(sheet);
}

void DmxSheet::refresh() {
  // Cleared, or another unit's sheet on its way in: this one is closing.
  if (!output_.dmx() || output_.dmx()->uid != uid_) return;
  const appmodel::DmxState& sheet = *output_.dmx();
  const bool no_rows = sheet.rows.empty();

  {
    // setChecked emits toggled when the value changes, which would start an edit in the middle of
    // this refresh. The blocker lasts to the end of its small scope, so user clicks are heard
    // again afterwards.
    const QSignalBlocker quiet(everything_);
    everything_->setChecked(sheet.everything);
  }
  // Three layouts follow from two facts: with everything on, only the single level shows; with it
  // off and no rows, the channel entry and the single level; with rows, only the slot table.
  channel_entry_->setVisible(!sheet.everything && no_rows);
  single_level_->setVisible(sheet.everything || no_rows);
  slot_table_->setVisible(!sheet.everything && !no_rows);
  // The slider and the text share one rounded value, so they cannot show different levels.
  const int level = rounded_level(sheet.value);
  {
    const QSignalBlocker quiet(level_slider_);
    level_slider_->setValue(level);
  }
  level_text_->set_level(level, false);
  // The upper limit comes from the footprint, or is 512 without one; the landing address is none
  // when the unit has no start address.
  channel_entry_->set_state(sheet.channel, last_channel(sheet.footprint), landing_channel(sheet),
                            slot_table_note(sheet.footprint));
  slot_table_->set_rows(sheet.rows);

  {
    const QSignalBlocker quiet(frame_disclosure_);
    frame_disclosure_->setChecked(sheet.show_frame);
  }
  frame_disclosure_->setArrowType(sheet.show_frame ? Qt::DownArrow : Qt::RightArrow);
  frame_body_->setVisible(sheet.show_frame);
  {
    const QSignalBlocker quiet(full_frame_);
    full_frame_->setChecked(sheet.full_frame);
  }
  frame_note_->setText(ui::frame_note(sheet, output_.dmx_hold()));
  explanation_->setText(dmx_explanation(sheet.held));

  // Counting makes sense only while the slot table is shown. Otherwise off stays 0, which hides
  // Reset All as well.
  const bool counted = !sheet.everything && !no_rows;
  const int off = counted ? rows_off_default(sheet) : 0;
  count_->setVisible(counted);
  count_->setText(counted ? raised_count(off, sheet.row_source) : QString());
  reset_all_->setVisible(off > 0);

  set_running(sheet.running);
  // Held swaps the buttons in pairs: Cancel and Hold before, Release and Done after. The default
  // moves along with them, so Enter does not reach a hidden button.
  cancel_button()->setVisible(!sheet.held);
  hold_->setVisible(!sheet.held);
  release_->setVisible(sheet.held);
  done_->setVisible(sheet.held);
  hold_->setDefault(!sheet.held);
  done_->setDefault(sheet.held);
  cancel_button()->setEnabled(!sheet.running);
  // Besides waiting for a running request to end, Hold needs something to send; a table with every
  // level empty keeps it disabled.
  hold_->setEnabled(!sheet.running && hold_allowed(sheet));

  // Every later change of what a hold sends goes to the model, which sends
  // it only while the levels are held.
  std::vector<std::int64_t> signature = sheet.plan_signature();
  if (signature != signature_) {
    // Stored before the model is told: if the model answers with a signal that runs refresh again,
    // the nested call finds equal signatures and does not report the same change twice.
    signature_ = std::move(signature);
    output_.dmx_levels_changed();
  }
}

}  // namespace veltrix::ui
