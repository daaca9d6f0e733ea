// ChannelEntry: the channel field, its stepper and the notes beside them.

#include "veltrix/ui/output/channel_entry.hpp"

#include <QtCore/QLocale>
#include <QtCore/QRegularExpression>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>
#include <cmath>

#include "veltrix/ui/toolbox/text_size.hpp"
#include "veltrix/ui/output/dmx_rules.hpp"
#include "veltrix/ui/toolbox/plain_label.hpp"

namespace veltrix::ui {
namespace {

// The user's locale without group separators, so 1234 is written as "1234". Showing and reading
// the channel both use it, which keeps the field's own text readable to read_channel().
QLocale plain_locale() {
  QLocale locale;
  locale.setNumberOptions(QLocale::OmitGroupSeparator);
  return locale;
}

}  // namespace

ChannelEntry::ChannelEntry(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("channelEntry"));
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  row->addWidget(plain_label(tr("Channel"), ScaledFont{TextStyle::Body}, this), 0,
                 Qt::AlignVCenter);

  field_ = new QLineEdit(this);
  field_->setObjectName(QStringLiteral("channelField"));
  field_->setAccessibleName(tr("Channel"));
  field_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  scale_font(field_, ScaledFont{TextStyle::Body, std::nullopt, false, true});
  // The width is worked out again for each scale passed in: a ratio of 1.25 gives 70.
  follow_text_scale(field_, [this](double scale) {
    field_->setFixedWidth(static_cast<int>(std::lround(56 * text_ratio(scale))));
  });
  connect(field_, &QLineEdit::editingFinished, this, &ChannelEntry::commit);
  row->addWidget(field_, 0, Qt::AlignVCenter);

  // The stepper: one step up above one step down, no label of its own.
  auto* stepper = new QWidget(this);
  stepper->setObjectName(QStringLiteral("channelStepper"));
  auto* arrows = new QVBoxLayout(stepper);
  arrows->setContentsMargins(0, 0, 0, 0);
  arrows->setSpacing(0);
  up_ = new QToolButton(stepper);
  up_->setObjectName(QStringLiteral("channelUp"));
  up_->setArrowType(Qt::UpArrow);
  up_->setAccessibleName(tr("Next channel"));
  down_ = new QToolButton(stepper);
  down_->setObjectName(QStringLiteral("channelDown"));
  down_->setArrowType(Qt::DownArrow);
  down_->setAccessibleName(tr("Previous channel"));
  for (QToolButton* arrow : {up_, down_}) {
    arrow->setAutoRaise(true);
    arrow->setAutoRepeat(true);
    arrow->setFixedSize(18, 12);
    arrows->addWidget(arrow);
  }
  // The arrows only ask for a channel; channel_ itself changes in set_state(). Whoever handles the
  // signal must call that, or a held arrow that auto-repeats keeps asking for the same channel.
  // The bounds keep the request within 1 to last_.
  connect(up_, &QToolButton::clicked, this,
          [this] { Q_EMIT channel_chosen(std::min(channel_ + 1, last_)); });
  connect(down_, &QToolButton::clicked, this,
          [this] { Q_EMIT channel_chosen(std::max(channel_ - 1, 1)); });
  row->addWidget(stepper, 0, Qt::AlignVCenter);

  landing_ = plain_label(QString(), ScaledFont{TextStyle::Caption}, this, true);
  landing_->setObjectName(QStringLiteral("channelLanding"));
  row->addWidget(landing_, 0, Qt::AlignVCenter);
  row->addStretch(1);
  note_ = plain_label(QString(), ScaledFont{TextStyle::Caption}, this, true);
  note_->setObjectName(QStringLiteral("channelNote"));
  row->addWidget(note_, 0, Qt::AlignVCenter);
}

// Takes over the state from outside and emits nothing, so it can be called in answer to
// channel_chosen without a loop. The stored values are also what the arrows and commit() work
// from.
void ChannelEntry::set_state(int channel, int last, const std::optional<QString>& landing,
                             const QString& note) {
  channel_ = channel;
  last_ = last;
  const QString shown = plain_locale().toString(channel);
  // What is being typed stays until it is committed.
  if (!field_->isModified() && field_->text() != shown) field_->setText(shown);
  up_->setEnabled(channel < last);
  down_->setEnabled(channel > 1);
  // No landing text hides the label.
  landing_->setVisible(landing.has_value());
  landing_->setText(landing.value_or(QString()));
  note_->setText(note);
}

// Tries the user's locale first, then the C locale for plain digits where the locale writes them
// differently. Empty or non-numeric text gives no value, while a number out of range is brought
// within it.
std::optional<int> ChannelEntry::read_channel(const QString& typed, int last) {
  const QString text = typed.trimmed();
  bool ok = false;
  long long value = plain_locale().toLongLong(text, &ok);
  if (!ok) value = QLocale::c().toLongLong(text, &ok);
  if (!ok) {
    // Digits too many for a number still say which end they lie beyond.
    static const QRegularExpression digits(QStringLiteral("^[+-]?[0-9]+$"));
    if (!digits.match(text).hasMatch()) return std::nullopt;
    // With last at 512, twenty nines become 512, and the same digits with a minus sign become 1.
    value = text.startsWith(QLatin1Char('-')) ? 1 : last;
  }
  return clamp_channel(value, last);
}

// Runs when editing finishes. With channel 5 stored, "abc" puts 5 back and emits nothing, while
// "7" shows 7 and emits it; channel_ stays 5 until set_state() is called.
void ChannelEntry::commit() {
  const auto channel = read_channel(field_->text(), last_);
  field_->setModified(false);
  // The field shows the stored channel again, also when it did not change.
  field_->setText(plain_locale().toString(channel.value_or(channel_)));
  // Emitted last, so a handler that calls set_state() at once finds the field unmodified and can
  // write to it.
  if (channel && *channel != channel_) Q_EMIT channel_chosen(*channel);
}

}  // namespace veltrix::ui
