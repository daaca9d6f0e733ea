// The DMX configuration section's body.

#include "veltrix/ui/report/config_section.hpp"

#include <QtCore/QCoreApplication>
#include <QtCore/QPointer>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QPushButton>
#include <algorithm>
#include <cmath>

#include "report_text.hpp"
#include "user_locale.hpp"
#include "veltrix/ui/report/field_cell.hpp"
#include "veltrix/ui/report/field_value.hpp"
#include "veltrix/ui/report/finding_row.hpp"
#include "veltrix/ui/toolbox/banner_row.hpp"
#include "veltrix/ui/toolbox/disclosure_button.hpp"
#include "veltrix/ui/toolbox/clear_layout.hpp"
#include "veltrix/ui/toolbox/flow_row.hpp"
#include "veltrix/ui/toolbox/plain_label.hpp"
#include "veltrix/ui/toolbox/severity_dot.hpp"
#include "veltrix/ui/toolbox/text_size_root.hpp"

namespace veltrix::ui {
namespace {

using report_text::tr;

// Passing row to the constructor installs the layout on it, so row owns the layout and widgets
// added later become its children.
QHBoxLayout* config_row_of(QWidget* row, int spacing) {
  auto* items = new QHBoxLayout(row);
  items->setContentsMargins(0, 0, 0, 0);
  items->setSpacing(spacing);
  return items;
}

// Builds the row for one desk_mode() result: the dot, the headline, a caption if there is one, and
// the button only if a callback is given.
QWidget* desk_mode_row(const DeskModeLine& line, const std::function<void()>& on_show_gdtf,
                       QWidget* parent) {
  auto* row = new QWidget(parent);
  row->setObjectName(QStringLiteral("deskMode"));
  // Console Modes… beside the text, or under it where the pane cannot
  // hold both (a large text in a narrow pane: the report had scrolled
  // sideways, the text squeezed to a word a line).
  auto* items = new BannerRow(row, 8);
  auto* column = new QWidget(row);
  auto* lines = new QVBoxLayout(column);
  lines->setContentsMargins(0, 0, 0, 0);
  lines->setSpacing(2);
  // The headline naming a mode is rich text with its names escaped; a
  // finding's sentence shows its code marks ("`.gdtf`") as code.
  QLabel* headline =
      line.rich ? plain_label(QString(), ScaledFont{TextStyle::Body}, column, false, true)
                : marked_label(line.headline, ScaledFont{TextStyle::Body}, column, false, true);
  headline->setObjectName(QStringLiteral("deskModeHeadline"));
  // The label starts empty and gets its format before its text, so the markup is read as rich text
  // from the start. Names inside the headline must already be escaped; desk_mode() does that.
  if (line.rich) {
    headline->setTextFormat(Qt::RichText);
    headline->setText(line.headline);
  }
  lines->addWidget(headline);
  if (line.caption) {
    QLabel* caption =
        marked_label(*line.caption, ScaledFont{TextStyle::Caption}, column, true, true);
    caption->setObjectName(QStringLiteral("deskModeCaption"));
    lines->addWidget(caption);
  }
  // The dot beside the headline's first line, as in a finding row.
  items->set_mark(SeverityDot::beside_line_of(line.severity, ScaledFont{TextStyle::Body}, row));
  items->set_text(column, headline);
  items->set_beside_alignment(Qt::AlignTop);
  // An empty std::function tests false. Calling one would throw, so no button is made without a
  // callback.
  if (on_show_gdtf) {
    auto* modes = new QPushButton(tr("Console Modes…"), row);
    modes->setObjectName(QStringLiteral("consoleModes"));
    modes->setToolTip(tr("Every personality of this firmware and the console's name for it"));
    // The lambda holds its own copy because on_show_gdtf refers to the caller's variable, which is
    // gone by the time of a click. With row as the context, the connection ends with the row.
    QObject::connect(modes, &QPushButton::clicked, row, [on_show_gdtf] { on_show_gdtf(); });
    items->add_button(modes);
  }
  return row;
}

// Lays out one channel from left to right: number, label, kind, modified channel, then the default
// at the far end. Texts that slot_row() left unset take no place.
QWidget* slot_row_widget(const SlotRowTexts& texts, double scale, QWidget* parent) {
  auto* row = new QWidget(parent);
  row->setObjectName(QStringLiteral("slotRow"));
  QHBoxLayout* items = config_row_of(row, 8);
  QLabel* channel = plain_label(texts.channel, ScaledFont{TextStyle::Body, std::nullopt, true}, row,
                                texts.channel_secondary);
  channel->setObjectName(QStringLiteral("slotChannel"));
  channel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  // A fixed width keeps the labels of all rows in one column, whatever the number of digits. It
  // grows with the text: at a ratio of 1.5 the 36 becomes 54.
  channel->setFixedWidth(static_cast<int>(std::lround(36 * text_ratio(scale))));
  items->addWidget(channel);
  QLabel* label = plain_label(texts.label, ScaledFont{TextStyle::Body}, row, texts.label_secondary);
  label->setObjectName(QStringLiteral("slotLabel"));
  items->addWidget(label);
  // A missing text makes no label at all, since an empty one would still add the layout's spacing.
  auto caption = [&](const std::optional<QString>& text, const char* name) {
    if (!text) return;
    QLabel* said = plain_label(*text, ScaledFont{TextStyle::Caption}, row, true);
    said->setObjectName(QString::fromLatin1(name));
    items->addWidget(said);
  };
  caption(texts.kind, "slotKind");
  caption(texts.modifies, "slotModifies");
  // The stretch must come before the default value, because it takes the free width and so pushes
  // that value to the trailing edge.
  items->addStretch(1);
  caption(texts.default_value, "slotDefault");
  return row;
}

}  // namespace

// Puts the cells in the order of fields. follow_edit() later adds the edit button to this same
// layout and counts on it being a FlowRow.
QWidget* fields_row(const std::vector<ConfigField>& fields, QWidget* parent) {
  auto* row = new QWidget(parent);
  row->setObjectName(QStringLiteral("configFields"));
  // Side by side while the report's width holds them, the rest on further lines.
  auto* items = new FlowRow(row, 24, 4);
  for (const ConfigField& field : fields) items->add(new FieldCell(field.label, field_value(field.value), row));
  return row;
}

// Builds the parts that outlive a redraw. set_inputs() empties and refills only top_, while the
// disclosure button and the widget for the channel rows stay, and with them the expanded state.
ConfigSection::ConfigSection(std::function<void(const QString&)> open_help, QWidget* parent)
    : QWidget(parent), open_help_(std::move(open_help)) {
  setObjectName(QStringLiteral("configSection"));
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(6);
  top_ = new QVBoxLayout;
  top_->setContentsMargins(0, 0, 0, 0);
  top_->setSpacing(6);
  column->addLayout(top_);

  channel_part_ = new QWidget(this);
  auto* channel_column = new QVBoxLayout(channel_part_);
  channel_column->setContentsMargins(0, 0, 0, 0);
  channel_column->setSpacing(4);
  channels_ = new DisclosureButton(channel_part_);
  channels_->setObjectName(QStringLiteral("channelsDisclosure"));
  channels_->setCheckable(true);
  channels_->setAutoRaise(true);
  channels_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  channels_->setArrowType(Qt::RightArrow);
  channel_rows_ = new QWidget(channel_part_);
  channel_rows_->setObjectName(QStringLiteral("channelRows"));
  auto* rows = new QVBoxLayout(channel_rows_);
  rows->setContentsMargins(0, 0, 0, 0);
  rows->setSpacing(2);
  // Matches the button, which starts unchecked: toggled fires only on a change, so nothing else
  // would hide the rows at first.
  channel_rows_->hide();
  connect(channels_, &QToolButton::toggled, this, [this](bool expanded) {
    channels_->setArrowType(expanded ? Qt::DownArrow : Qt::RightArrow);
    // The rows are made when first needed, and before they are shown, so a closed list costs no
    // widgets.
    if (expanded) make_channel_rows();
    channel_rows_->setVisible(expanded);
  });
  channel_column->addWidget(channels_, 0, Qt::AlignLeading);
  channel_column->addWidget(channel_rows_);
  column->addWidget(channel_part_);
}

// Takes new inputs and redraws only when something visible differs. The snapshot is dereferenced
// at once, so it must not be null. The callbacks are stored before the comparison, so buttons that
// stay on screen call the newest ones.
void ConfigSection::set_inputs(const ReportInputs& inputs) {
  const auto& config = inputs.snapshot->config;
  on_edit_ = inputs.on_edit_config;
  on_show_gdtf_ = inputs.on_show_gdtf;
  // The same configuration, desk mode and buttons at the same locale and
  // text scale: nothing to draw again.
  const std::string locale = user_locale_tag();
  const double scale = text_scale_of(this);
  // The edit button alone may come or go: a read that starts or ends takes
  // it away or gives it back, and the rest stays as it is drawn.
  if (shown_ && locale == locale_ && scale == scale_ && inputs.gdtf_match == gdtf_match_ &&
      bool(on_show_gdtf_) == with_show_gdtf_ && (shown_ == inputs.snapshot || shown_->config == config)) {
    follow_edit();
    return;
  }
  // Kept beyond this call because make_channel_rows() reads the configuration from it when the
  // list is expanded later.
  shown_ = inputs.snapshot;
  locale_ = locale;
  scale_ = scale;
  gdtf_match_ = inputs.gdtf_match;
  with_show_gdtf_ = bool(on_show_gdtf_);
  // Counts full redraws only; a call that merely adds or removes the edit button returns before
  // this.
  ++rebuilds_;

  clear_layout(top_);
  fields_ = fields_row(config_fields(config), this);
  // The old button belonged to the old fields row. With the pointer cleared and fields_ already
  // set to the new row, follow_edit() finds no button and makes one in the right place; the order
  // of these three steps matters.
  change_ = nullptr;
  follow_edit();
  top_->addWidget(fields_);
  for (const auto& finding : config.findings)
    top_->addWidget(new FindingRow(finding, open_help_, this));
  if (gdtf_match_)
    if (const auto line = desk_mode(*gdtf_match_)) {
      std::function<void()> show;
      // The callback is looked up at the click rather than captured, so one that was replaced
      // without a redraw is still the one called. The QPointer turns the call into nothing once
      // the section is gone.
      if (on_show_gdtf_)
        show = [self = QPointer<ConfigSection>(this)] {
          if (self && self->on_show_gdtf_) self->on_show_gdtf_();
        };
      top_->addWidget(desk_mode_row(*line, show, this));
    }

  channel_part_->setVisible(!config.slots.empty());
  channels_->setText(channels_title(config.slots.size()));
  // Marks the rows as out of date. They are remade at once if show_channels() holds, and otherwise
  // when the list is next expanded.
  channel_rows_due_ = true;
  if (show_channels()) make_channel_rows();
}

// Brings the edit button in line with on_edit_ without touching the other fields. fields_ must
// exist by then, as the button is made its child.
void ConfigSection::follow_edit() {
  // Nothing to do when callback and button are both there or both absent. Past this line exactly
  // one of them is there: no callback means the button goes, no button means it is made.
  if (bool(on_edit_) == (change_ != nullptr)) return;
  if (!on_edit_) {
    delete change_;
    // Cleared so that the next call sees no button and can make a new one.
    change_ = nullptr;
    return;
  }
  change_ = new QPushButton(tr("Change…"), fields_);
  change_->setObjectName(QStringLiteral("changeConfig"));
  change_->setToolTip(tr("Set this unit's DMX address or personality"));
  connect(change_, &QPushButton::clicked, this, [this] {
    // A copy is called, because the callback may lead to set_inputs(), which replaces on_edit_
    // while it is still running.
    if (const auto on_edit = on_edit_) on_edit();
  });
  // The cast is unchecked and holds only because fields_row() installed a FlowRow on this widget.
  static_cast<FlowRow*>(fields_->layout())->add(change_);
}

// Fills the list at most once per redraw. Both the toggle and set_inputs() call it, and the due
// flag makes repeated expanding and closing reuse the rows already made.
void ConfigSection::make_channel_rows() {
  if (!channel_rows_due_ || !shown_) return;
  channel_rows_due_ = false;
  const auto& config = shown_->config;
  clear_layout(channel_rows_->layout());
  for (const auto& slot : config.slots)
    channel_rows_->layout()->addWidget(
        slot_row_widget(slot_row(slot, config.start_address), scale_, channel_rows_));
}

}  // namespace veltrix::ui
