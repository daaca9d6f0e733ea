// AddressLegend: the swatch, range, title and note of each unit on the strip.

#include "veltrix/ui/rig/address_legend.hpp"

#include <QtGui/QFontMetrics>
#include <QtGui/QPainter>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <string_view>
#include <unordered_map>

#include "veltrix/appmodel/watch/watch_model.hpp"
#include "veltrix/ui/rig/address_strip.hpp"
#include "veltrix/ui/rig/locale_text.hpp"
#include "veltrix/ui/toolbox/locale_lists.hpp"
#include "veltrix/ui/toolbox/longest_in_order.hpp"
#include "veltrix/ui/toolbox/severity_palette.hpp"
#include "veltrix/ui/toolbox/text_size_root.hpp"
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

}  // namespace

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
  further_ = new QWidget(this);
  further_->setObjectName(QStringLiteral("legendFurther"));
  further_->hide();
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
  // Only the rows that have or get widgets have their looks worked out; the
  // others on the strip are counted (a crowded line's thousand, at every read).
  const std::size_t made = rows_.size();
  const std::size_t described = std::max(wanted_, made);
  std::vector<Look> looks;
  looks.reserve(std::min(units.size(), described));
  std::size_t now = 0;  // the rows on the strip
  QStringList off_strip;
  for (int position = 0; position < static_cast<int>(units.size()); ++position) {
    const appmodel::Fixture& unit = units[static_cast<std::size_t>(position)];
    const UnitSpans& ranges = spans[static_cast<std::size_t>(position)];
    if (ranges.empty()) {  // no range to show: named on the line below the rows
      off_strip << QString::fromStdString(unit.title());
      continue;
    }
    if (now++ >= described) continue;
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
  const std::size_t making = looks.size();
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
  // The room of the rows not made yet, as high as the first rows are on the
  // average; the line of the units not on the strip below them is laid out
  // once they are all made (a crowded line's names hundreds of units, and
  // changes at every read), its room kept meanwhile as long as its text.
  if (const std::size_t further = now - rows_.size(); further > 0) {
    int height = 0, counted = 0;
    for (std::size_t at = 0; at < rows_.size() && counted < 20; ++at, ++counted)
      height += rows_[at]->sizeHint().height();
    const double each = (counted > 0 ? static_cast<double>(height) / counted : 20.0) + column_->spacing();
    double room = each * static_cast<double>(further);
    if (!rest.isEmpty()) {
      const QFontMetrics caption(off_strip_->font());
      const double across = std::max(100, width());
      const double lines = std::ceil(static_cast<double>(rest.size()) * caption.averageCharWidth() / across);
      room += column_->spacing() + lines * caption.lineSpacing();
    }
    further_->setFixedHeight(static_cast<int>(std::min<double>(QWIDGETSIZE_MAX, room)));
    further_->show();
    off_strip_->hide();
    return;
  }
  further_->hide();
  if (off_strip_->text() != rest) off_strip_->setText(rest);
  off_strip_->setVisible(!off_strip.isEmpty());
}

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
  row->setSpacing(8);
  auto* swatch = new Swatch(colour, button);
  swatch->setAttribute(Qt::WA_TransparentForMouseEvents);
  row->addWidget(swatch);
  QLabel* slots = legend_label(look.range, QStringLiteral("legendRange"), button);
  slots->setAttribute(Qt::WA_TransparentForMouseEvents, false);
  scale_font(slots, ScaledFont{TextStyle::Callout, std::nullopt, false, true});
  use_secondary_text(slots);
  slots->setToolTip(look.note);
  row->addWidget(slots);
  // The body at the window's size: under the button's style sheet a label
  // takes no font from its window, and stayed at the desktop's size.
  QLabel* named = legend_label(look.title, QStringLiteral("legendTitle"), button);
  scale_font(named, ScaledFont{TextStyle::Body});
  row->addWidget(named);
  if (look.clash) {
    QLabel* words = legend_label(tr("shares a slot"), QStringLiteral("legendNote"), button);
    scale_font(words, ScaledFont{TextStyle::Caption});
    QPalette p = words->palette();
    p.setColor(QPalette::WindowText, severity_colour(SeverityColour::Fault, palette()));
    words->setPalette(p);
    row->addWidget(words);
  } else if (look.alike) {
    QLabel* words = legend_label(tr("same slots, same model and mode"), QStringLiteral("legendNote"), button);
    scale_font(words, ScaledFont{TextStyle::Caption});
    use_secondary_text(words);
    row->addWidget(words);
  }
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
