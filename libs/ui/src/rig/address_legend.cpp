// AddressLegend: the swatch, range, title and note of each unit on the strip.

#include "veltrix/ui/rig/address_legend.hpp"

#include <QtGui/QFontMetrics>
#include <QtGui/QHelpEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolTip>
#include <QtWidgets/QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <optional>
#include <string_view>
#include <unordered_map>

#include "veltrix/appmodel/watch/watch_model.hpp"
#include "veltrix/ui/rig/address_strip.hpp"
#include "veltrix/ui/rig/locale_text.hpp"
#include "veltrix/ui/toolbox/elided_label.hpp"
#include "veltrix/ui/toolbox/locale_lists.hpp"
#include "veltrix/ui/toolbox/longest_in_order.hpp"
#include "veltrix/ui/toolbox/severity_palette.hpp"
#include "veltrix/ui/toolbox/text_size_root.hpp"
#include "veltrix/ui/toolbox/view_font.hpp"
#include "veltrix/ui/toolbox/view_parts.hpp"
#include "veltrix/ui/toolbox/wrapped_label.hpp"

namespace veltrix::ui {
namespace {

class Swatch final : public QWidget {
 public:
  Swatch(QColor colour, QWidget* parent) : QWidget(parent), colour_(std::move(colour)) {
    setObjectName(QStringLiteral("swatch"));
    // As much larger as the range's text beside it (10 beside the body at scale 1).
    follow_text_scale(this, [this](double scale) {
      const int side = side_for_text(10, scale);
      setFixedSize(side, side);
    });
    setProperty("colour", colour_);
  }

  void set_colour(const QColor& colour) {
    if (colour == colour_) return;
    colour_ = colour;
    setProperty("colour", colour_);
    update();
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour_);
    const double corner = 0.2 * width();
    painter.drawRoundedRect(QRectF(rect()), corner, corner);
  }

 private:
  QColor colour_;
};

QLabel* legend_label(const QString& text, const QString& name, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(name);
  label->setTextFormat(Qt::PlainText);
  label->setAttribute(Qt::WA_TransparentForMouseEvents);
  return label;
}

// The row's parts as a made row lays them out (make_row): the swatch, then
// each text at its width, kGap apart.
constexpr int kGap = 8;

}  // namespace

// The room of the rows not made yet, below those made: it draws each as its
// widgets will show it, at the place it will take, and selects the unit of
// one clicked; the line of the units not on the strip has its room below them.
class AddressLegend::Room final : public QWidget {
 public:
  explicit Room(AddressLegend* legend) : QWidget(legend), legend_(*legend) {
    setObjectName(QStringLiteral("legendFurther"));
    setCursor(Qt::PointingHandCursor);
  }

  // The unit whose row is at `y`, and where that row lies; none below the rows.
  std::optional<std::pair<std::size_t, QRect>> row_at(int y) const {
    const int pitch = legend_.pitch_;
    if (pitch <= 0 || y < 0) return std::nullopt;
    const std::size_t at = legend_.rows_.size() + static_cast<std::size_t>(y / pitch);
    const int top = (y / pitch) * pitch;
    if (at >= legend_.looks_.size() || y >= top + row_height()) return std::nullopt;
    return std::pair{at, QRect(0, top, width(), row_height())};
  }

 protected:
  void paintEvent(QPaintEvent* event) override {
    const int pitch = legend_.pitch_;
    if (pitch <= 0) return;
    QPainter painter(this);
    const double scale = text_scale_of(this);
    const QFont range = view_font(scale, TextStyle::Callout, std::nullopt, false, true),
                title = view_font(scale, TextStyle::Body), note = view_font(scale, TextStyle::Caption);
    const QFontMetrics range_metrics(range), title_metrics(title), note_metrics(note);
    const int side = side_for_text(10, scale);
    const QColor secondary = secondary_text(palette());
    const std::size_t first = legend_.rows_.size();
    const int from = std::max(0, event->rect().top()) / pitch, to = event->rect().bottom() / pitch;
    for (int place = from; place <= to; ++place) {
      const std::size_t at = first + static_cast<std::size_t>(place);
      if (at >= legend_.looks_.size()) break;
      const Look& look = legend_.looks_[at];
      // Within the row's margins, each part at the middle of its height.
      const QRect row(0, place * pitch + 1, width(), row_height() - 2);
      int x = 0;
      painter.setRenderHint(QPainter::Antialiasing);
      painter.setPen(Qt::NoPen);
      painter.setBrush(legend_.shade(look));
      const double corner = 0.2 * side;
      painter.drawRoundedRect(QRectF(x, row.top() + (row.height() - side) / 2, side, side), corner, corner);
      x += side + kGap;
      // As wide as its label, as a label measures its text.
      const auto width_of = [](const QFontMetrics& metrics, const QString& words) {
        return metrics.boundingRect(QRect(0, 0, 2000, 2000), Qt::AlignLeft | Qt::AlignVCenter, words).width();
      };
      const auto text = [&](const QFont& font, const QColor& colour, const QString& words, int w) {
        painter.setFont(font);
        painter.setPen(colour);
        painter.drawText(QRect(x, row.top(), w, row.height()), Qt::AlignLeft | Qt::AlignVCenter, words);
        x += w + kGap;
      };
      text(range, secondary, look.range, width_of(range_metrics, look.range));
      const QString words = look.clash   ? tr("shares a slot")
                            : look.alike ? tr("same slots, same model and mode")
                                         : QString();
      const int words_w = words.isEmpty() ? 0 : width_of(note_metrics, words);
      // The title gives way where the row is narrower than its texts, as its label does.
      const int title_room = std::max(0, width() - x - (words.isEmpty() ? 0 : words_w + kGap));
      const int title_w = width_of(title_metrics, look.title);
      if (title_w <= title_room)
        text(title, palette().color(QPalette::WindowText), look.title, title_w);
      else
        text(title, palette().color(QPalette::WindowText),
             title_metrics.elidedText(look.title, Qt::ElideRight, title_room), title_room);
      if (!words.isEmpty())
        text(note, look.clash ? severity_colour(SeverityColour::Fault, palette()) : secondary, words, words_w);
    }
  }

  void mouseReleaseEvent(QMouseEvent* event) override {
    if (event->button() == Qt::LeftButton)
      if (const auto row = row_at(event->position().toPoint().y()); row && legend_.select_)
        legend_.select_(legend_.looks_[row->first].uid);
    QWidget::mouseReleaseEvent(event);
  }

  bool event(QEvent* event) override {
    // The range's note, as a made row's range has it.
    if (event->type() == QEvent::ToolTip) {
      auto* help = static_cast<QHelpEvent*>(event);
      if (const auto row = row_at(help->pos().y()))
        QToolTip::showText(help->globalPos(), legend_.looks_[row->first].note, this, row->second);
      else
        QToolTip::hideText();
      return true;
    }
    return QWidget::event(event);
  }

 private:
  int row_height() const { return legend_.pitch_ - legend_.column_->spacing(); }

  AddressLegend& legend_;
};

AddressLegend::AddressLegend(const appmodel::WatchModel& watch, std::vector<appmodel::Fixture> units,
                             const OnPurpose& on_purpose, std::function<void(const std::string&)> select,
                             QWidget* parent)
    : QWidget(parent), watch_(watch), select_(std::move(select)) {
  setObjectName(QStringLiteral("addressLegend"));
  column_ = new QVBoxLayout(this);
  column_->setContentsMargins(0, 0, 0, 0);
  column_->setSpacing(4);
  // Names every unit not read yet: a crowded line's is long, its height kept for its text.
  off_strip_ = new WrappedLabel(this);
  off_strip_->setObjectName(QStringLiteral("notOnStrip"));
  off_strip_->setTextFormat(Qt::PlainText);
  scale_font(off_strip_, ScaledFont{TextStyle::Caption});
  use_secondary_text(off_strip_);
  off_strip_->hide();
  // The rows not made yet: the room they will take.
  further_ = new Room(this);
  further_->hide();
  // At a new text size the made rows are as high again once their texts
  // have their fonts, in the turn after (make_row); the room follows them in the turn after that.
  follow_text_scale(further_, [this](double) {
    QMetaObject::invokeMethod(
        this, [this] { QMetaObject::invokeMethod(this, [this] { size_room(rest_); }, Qt::QueuedConnection); },
        Qt::QueuedConnection);
  });
  column_->addWidget(further_);
  column_->addWidget(off_strip_);
  set_units(units, on_purpose);
}

void AddressLegend::set_units(const std::vector<appmodel::Fixture>& units, const OnPurpose& on_purpose) {
  std::vector<UnitSpans> spans;
  spans.reserve(units.size());
  for (const auto& unit : units) spans.push_back(watch_.patch(unit));
  set_units(units, spans, AddressStrip::claims(spans), on_purpose);
}

void AddressLegend::set_units(const std::vector<appmodel::Fixture>& units, const std::vector<UnitSpans>& spans,
                              const Claims& table, const OnPurpose& on_purpose) {
  const SharedSlots shared = shared_slots(table, on_purpose);
  // Every row on the strip has its look worked out: those without widgets
  // yet are drawn from it where their widgets will stand (further_).
  const std::size_t made = rows_.size();
  const std::size_t described = std::max(wanted_, made);
  std::vector<Look> looks;
  looks.reserve(units.size());
  QStringList off_strip;
  for (int position = 0; position < static_cast<int>(units.size()); ++position) {
    const appmodel::Fixture& unit = units[static_cast<std::size_t>(position)];
    const UnitSpans& ranges = spans[static_cast<std::size_t>(position)];
    if (ranges.empty()) {  // no range to show: named on the line below the rows
      off_strip << QString::fromStdString(unit.title());
      continue;
    }
    const auto note = watch_.patch_note(unit);
    looks.push_back(Look{unit.uid, QString::fromStdString(appmodel::patch_label(ranges).value_or(std::string())),
                         QString::fromStdString(unit.title()),
                         note ? QString::fromStdString(*note) : tr("The DMX slots it is patched at"),
                         shared.clash.contains(position), shared.alike.contains(position), position % 2 == 1});
  }
  // Only the first rows have widgets (rows_, a run from the top), at least
  // as many as are wanted; those after them are made as they come into
  // sight (want_more). A row whose unit shows as it did keeps its widgets
  // (given its new shade: the units after one read moved by a place), as
  // many of them as stand in order; the others are made again.
  const auto same_but_shade = [](const Look& x, Look y) {
    y.odd = x.odd;
    return x == y;
  };
  const std::size_t making = std::min(looks.size(), described);
  std::unordered_map<std::string_view, std::size_t> made_at;
  made_at.reserve(made);
  for (std::size_t at = 0; at < made; ++at) made_at.emplace(looks_[at].uid, at);
  // Each row to show's widget as made, where it shows alike; then of those the most that stand in order.
  std::vector<std::size_t> from(making, made);
  std::vector<std::size_t> order;
  std::vector<bool> taken(made, false);
  for (std::size_t at = 0; at < making; ++at)
    if (const auto found = made_at.find(looks[at].uid); found != made_at.end() && !taken[found->second] &&
                                                        same_but_shade(looks_[found->second], looks[at])) {
      from[at] = found->second;
      taken[found->second] = true;
      order.push_back(found->second);
    }
  std::sort(order.begin(), order.end());  // the kept ones in the order they stand
  std::vector<std::size_t> wanted_place(made, making);
  for (std::size_t at = 0; at < making; ++at)
    if (from[at] < made) wanted_place[from[at]] = at;
  std::vector<std::size_t> places;
  places.reserve(order.size());
  for (const std::size_t at : order) places.push_back(wanted_place[at]);
  const std::vector<bool> stays = longest_in_order(places);
  std::vector<bool> kept(made, false);
  for (std::size_t k = 0; k < order.size(); ++k) kept[order[k]] = stays[k];
  std::vector<QWidget*> rows(making, nullptr);
  std::vector<bool> rows_odd(making, false);
  for (std::size_t at = 0; at < making; ++at)
    if (from[at] < made && kept[from[at]]) {
      rows[at] = rows_[from[at]];
      rows_odd[at] = rows_odd_[from[at]];
    }
  for (std::size_t at = 0; at < made; ++at)
    if (!kept[at]) delete rows_[at];
  for (std::size_t at = 0; at < making; ++at)
    if (!rows[at]) {
      rows[at] = make_row(looks[at]);
      rows_odd[at] = looks[at].odd;
      column_->insertWidget(static_cast<int>(at), rows[at]);
    }
  rows_ = std::move(rows);
  rows_odd_ = std::move(rows_odd);
  for (std::size_t at = 0; at < rows_.size(); ++at)
    if (rows_odd_[at] != looks[at].odd) {
      rows_odd_[at] = looks[at].odd;
      if (auto* swatch = rows_[at]->findChild<QWidget*>(QStringLiteral("swatch")))
        static_cast<Swatch*>(swatch)->set_colour(shade(looks[at]));
    }
  looks_ = std::move(looks);
  const QString rest =
      off_strip.isEmpty() ? QString() : tr("Not on the strip — no footprint, or not read yet: ") + locale_list(off_strip);
  rest_ = rest;
  size_room(rest);
}

void AddressLegend::size_room(const QString& rest) {
  // The room of the rows not made yet, each as high as a made row; the line
  // of the units not on the strip below them is laid out once they are all
  // made (a crowded line's names hundreds of units, and changes at every
  // read), its room kept meanwhile as long as its text.
  if (const std::size_t further = looks_.size() - rows_.size(); further > 0 && !rows_.empty()) {
    const QWidget* row = rows_.front();
    pitch_ = row->sizeHint().expandedTo(row->minimumSize()).height() + column_->spacing();
    double room = static_cast<double>(pitch_) * static_cast<double>(further) - column_->spacing();
    if (!rest.isEmpty()) {
      const QFontMetrics caption(off_strip_->font());
      const double across = std::max(100, width());
      const double lines = std::ceil(static_cast<double>(rest.size()) * caption.averageCharWidth() / across);
      room += column_->spacing() + lines * caption.lineSpacing();
    }
    further_->setFixedHeight(static_cast<int>(std::min<double>(QWIDGETSIZE_MAX, room)));
    further_->show();
    further_->update();
    off_strip_->hide();
    return;
  }
  further_->hide();
  if (off_strip_->text() != rest) off_strip_->setText(rest);
  off_strip_->setVisible(!rest.isEmpty());
}

QWidget* AddressLegend::further() const { return further_; }

void AddressLegend::want_more() {
  if (wanted_ <= rows_.size()) wanted_ = rows_.size() + kMoreRows;
}

QColor AddressLegend::shade(const Look& look) const {
  QColor colour = palette().color(QPalette::Highlight);
  if (look.clash)
    colour = severity_colour(SeverityColour::FaultMark, palette());
  else if (look.alike)
    colour = severity_colour(SeverityColour::PassMark, palette());
  else if (look.odd)
    colour.setAlphaF(0.55);
  return colour;
}

void AddressLegend::colour_texts(QWidget* row, const Look& look) const {
  // In their own style sheets: under the row's, a label's palette gave way
  // to the window's text colour.
  const auto colour = [](QWidget* label, const QColor& wanted) {
    const QString sheet = QStringLiteral("QLabel { color: %1; }").arg(wanted.name(QColor::HexArgb));
    if (label && label->styleSheet() != sheet) label->setStyleSheet(sheet);
  };
  const QColor secondary = secondary_text(palette());
  colour(row->findChild<QLabel*>(QStringLiteral("legendRange")), secondary);
  colour(row->findChild<QLabel*>(QStringLiteral("legendNote")),
         look.clash ? severity_colour(SeverityColour::Fault, palette()) : secondary);
}

void AddressLegend::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  // A new look of the desktop (light, dark): the made rows' colours follow it.
  if (event->type() == QEvent::PaletteChange)
    for (std::size_t at = 0; at < rows_.size() && at < looks_.size(); ++at) {
      colour_texts(rows_[at], looks_[at]);
      if (auto* swatch = rows_[at]->findChild<QWidget*>(QStringLiteral("swatch")))
        static_cast<Swatch*>(swatch)->set_colour(shade(looks_[at]));
    }
}

QWidget* AddressLegend::make_row(const Look& look) {
  const QColor colour = shade(look);
  auto* button = new QPushButton(this);
  button->setObjectName(QStringLiteral("legendRow"));
  button->setFlat(true);
  button->setCursor(Qt::PointingHandCursor);
  button->setStyleSheet(QStringLiteral("QPushButton { border: none; text-align: left; padding: 0; }"));
  button->setAccessibleName(look.range + QStringLiteral(" ") + look.title);
  auto* row = new QHBoxLayout(button);
  row->setContentsMargins(0, 1, 0, 1);
  row->setSpacing(kGap);
  auto* swatch = new Swatch(colour, button);
  swatch->setAttribute(Qt::WA_TransparentForMouseEvents);
  row->addWidget(swatch);
  QLabel* slots = legend_label(look.range, QStringLiteral("legendRange"), button);
  slots->setAttribute(Qt::WA_TransparentForMouseEvents, false);
  scale_font(slots, ScaledFont{TextStyle::Callout, std::nullopt, false, true});
  slots->setToolTip(look.note);
  row->addWidget(slots);
  // The body at the window's size: under the button's style sheet a label
  // takes no font from its window, and stayed at the desktop's size.
  // Where the row is narrower than its texts, the title gives way, with an ellipsis.
  auto* named = new ElidedLabel(look.title, button);
  named->setObjectName(QStringLiteral("legendTitle"));
  named->setTextFormat(Qt::PlainText);
  named->setAttribute(Qt::WA_TransparentForMouseEvents);
  scale_font(named, ScaledFont{TextStyle::Body});
  row->addWidget(named);
  if (look.clash) {
    QLabel* words = legend_label(tr("shares a slot"), QStringLiteral("legendNote"), button);
    scale_font(words, ScaledFont{TextStyle::Caption});
    row->addWidget(words);
  } else if (look.alike) {
    QLabel* words = legend_label(tr("same slots, same model and mode"), QStringLiteral("legendNote"), button);
    scale_font(words, ScaledFont{TextStyle::Caption});
    row->addWidget(words);
  }
  colour_texts(button, look);
  row->addStretch(1);
  button->setMinimumHeight(row->sizeHint().height());
  // Again once its texts have their fonts at a new size.
  follow_text_scale(button, [button, row](double) {
    QMetaObject::invokeMethod(
        button,
        [button, row] {
          row->invalidate();
          button->setMinimumHeight(row->sizeHint().height());
        },
        Qt::QueuedConnection);
  });
  connect(button, &QPushButton::clicked, this, [this, uid = look.uid] {
    if (select_) select_(uid);
  });
  return button;
}

}  // namespace veltrix::ui
