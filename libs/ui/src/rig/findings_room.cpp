// FindingsRoom: the finding rows not made yet, drawn where and as they will stand.

#include "veltrix/ui/rig/findings_room.hpp"

#include <QtCore/QElapsedTimer>
#include <QtCore/QTimer>
#include <QtGui/QHelpEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtGui/QResizeEvent>
#include <QtWidgets/QLayout>
#include <QtWidgets/QToolTip>
#include <algorithm>
#include <utility>

#include "veltrix/ui/rig/report_parts.hpp"
#include "veltrix/ui/toolbox/kept_ends.hpp"
#include "veltrix/ui/toolbox/text_size_root.hpp"

namespace veltrix::ui {
namespace {

// A slice's share of a turn: the rest of a frame is the layout's and the
// paint's; less in the turn that asks (a new width), which draws the rows in sight anew.
constexpr qint64 kSliceNs = 5'000'000, kFirstSliceNs = 2'000'000;
// At least as many a slice, however slow the machine: the slices come to an end.
constexpr std::size_t kAtLeast = 4;

}  // namespace

FindingsRoom::FindingsRoom(std::function<void(const QString&)> open_help, int spacing, QWidget* parent,
                           Measuring measuring)
    : QWidget(parent), open_help_(std::move(open_help)), spacing_(spacing), measuring_(measuring) {
  setObjectName(QStringLiteral("findingsFurther"));
  // Grown or shrunk by a slice, the rows above stand as they were: only
  // what comes into the room is drawn (a new width draws it all, resizeEvent).
  setAttribute(Qt::WA_StaticContents);
  slicer_ = new QTimer(this);
  slicer_->setSingleShot(true);
  slicer_->setInterval(0);
  connect(slicer_, &QTimer::timeout, this, [this] { settle_slice(); });
  make_stamp();
  // At a new text size (or shown in another window) the row is made again,
  // its parts at the room's size: a row never shown does not follow its window.
  follow_text_scale(this, [this](double) {
    make_stamp();
    forget();
  });
}

void FindingsRoom::make_stamp() {
  // The row measured and drawn for each finding: never shown, its parts
  // take the room's fonts and text size as a made row's take the section's.
  // The one it takes the place of goes after this turn: a text size root
  // may be calling the followers of its parts in turn.
  if (stamp_) stamp_->deleteLater();
  stamp_ = new UniverseFindingRow(findings::assess::Finding{}, {}, this);
  // Not one of the report's findings: named apart from them.
  stamp_->setObjectName(QStringLiteral("findingStamp"));
  if (QWidget* text = stamp_->findChild<QWidget*>(QStringLiteral("findingText")))
    text->setObjectName(QStringLiteral("findingStampText"));
  stamp_->hide();
}

void FindingsRoom::set_findings(const std::vector<const findings::assess::Finding*>& findings) {
  const std::size_t was = kept_.size(), now = findings.size();
  const auto [head, tail] =
      kept_ends(was, now, [&](std::size_t a, std::size_t b) { return kept_[a] == *findings[b]; });
  if (head == was && head == now) return;
  std::vector<findings::assess::Finding> kept;
  kept.reserve(now);
  for (std::size_t at = 0; at < head; ++at) kept.push_back(std::move(kept_[at]));
  for (std::size_t at = head; at < now - tail; ++at) kept.push_back(*findings[at]);
  for (std::size_t at = was - tail; at < was; ++at) kept.push_back(std::move(kept_[at]));
  kept_ = std::move(kept);
  // Each width keeps the heights of those kept at both ends.
  for (AtWidth& widths : widths_) {
    std::vector<int> heights;
    heights.reserve(now);
    std::vector<bool> exact;
    exact.reserve(now);
    const auto keep = [&](std::size_t at) {
      heights.push_back(widths.heights[at]);
      exact.push_back(widths.exact[at]);
    };
    for (std::size_t at = 0; at < head; ++at) keep(at);
    heights.insert(heights.end(), now - tail - head, -1);
    exact.insert(exact.end(), now - tail - head, false);
    for (std::size_t at = was - tail; at < was; ++at) keep(at);
    widths.heights = std::move(heights);
    widths.exact = std::move(exact);
    widths.inexact = static_cast<std::size_t>(std::count(widths.exact.begin(), widths.exact.end(), false));
    if (now - tail > head) widths.owed = true;
    widths.stale = true;
  }
  updateGeometry();
  update();
}

void FindingsRoom::forget() {
  // Each stays as high as it was until it is worked out again.
  for (AtWidth& widths : widths_) {
    std::fill(widths.exact.begin(), widths.exact.end(), false);
    widths.inexact = kept_.size();
    widths.owed = true;
    widths.stale = true;
  }
  updateGeometry();
  update();
}

bool FindingsRoom::settled() const {
  return std::all_of(widths_.begin(), widths_.end(),
                     [](const AtWidth& widths) { return widths.inexact == 0 && !widths.owed; });
}

int FindingsRoom::take_settled_change() { return std::exchange(settled_change_, 0); }

FindingsRoom::AtWidth& FindingsRoom::at_width(int width) const {
  constexpr std::size_t kWidths = 3;
  auto found = std::find_if(widths_.begin(), widths_.end(), [&](const AtWidth& widths) { return widths.width == width; });
  if (found == widths_.end()) {
    // A new width: each finding as high as it was at the width asked last, until worked out.
    AtWidth fresh;
    fresh.width = width;
    fresh.heights = widths_.empty() ? std::vector<int>(kept_.size(), -1) : widths_.front().heights;
    fresh.exact.assign(kept_.size(), false);
    fresh.inexact = kept_.size();
    fresh.owed = true;
    if (widths_.size() >= kWidths) widths_.pop_back();
    widths_.insert(widths_.begin(), std::move(fresh));
    return widths_.front();
  }
  if (found != widths_.begin()) std::rotate(widths_.begin(), found, found + 1);
  return widths_.front();
}

void FindingsRoom::measure(AtWidth& widths, std::size_t at) const {
  stamp_->show_finding(kept_[at]);
  // The layout asked whole, as the room had it, where all are worked out at once.
  widths.heights[at] = std::max(0, measuring_ == Measuring::AllAtOnce ? stamp_->heightForWidth(widths.width)
                                                                      : stamp_->height_for(widths.width));
  widths.exact[at] = true;
  --widths.inexact;
  ++measured_;
  widths.stale = true;
}

bool FindingsRoom::measure_slice(AtWidth& widths, qint64 budget_ns) const {
  QElapsedTimer clock;
  clock.start();
  std::size_t done = 0;
  for (std::size_t at = 0; at < kept_.size() && widths.inexact > 0; ++at) {
    if (widths.exact[at]) continue;
    if (measuring_ == Measuring::InSlices && done >= kAtLeast && clock.nsecsElapsed() >= budget_ns) break;
    measure(widths, at);
    ++done;
  }
  return done > 0;
}

const std::vector<int>& FindingsRoom::tops(int width) const {
  AtWidth& widths = at_width(width);
  if (widths.owed) {
    widths.owed = false;
    measure_slice(widths, kFirstSliceNs);
  }
  if (widths.inexact > 0 && !slicer_->isActive()) slicer_->start();
  if (widths.stale) {
    // Those not worked out yet as high as they last were, or as those worked out on average.
    long long sum = 0, many = 0;
    for (std::size_t at = 0; at < kept_.size(); ++at)
      if (widths.exact[at]) {
        sum += widths.heights[at];
        ++many;
      }
    const int guess = many > 0 ? static_cast<int>(sum / many) : 0;
    widths.tops.assign(kept_.size() + 1, 0);
    int top = 0;
    for (std::size_t at = 0; at < kept_.size(); ++at) {
      widths.tops[at] = top;
      top += (widths.exact[at] || widths.heights[at] >= 0 ? widths.heights[at] : guess) + spacing_;
    }
    widths.tops.back() = kept_.empty() ? 0 : top - spacing_;
    widths.stale = false;
  }
  return widths.tops;
}

int FindingsRoom::height_of(std::size_t at) const {
  const std::vector<int>& top = tops(width());
  return top[at + 1] - top[at] - (at + 1 < kept_.size() ? spacing_ : 0);
}

void FindingsRoom::settle_slice() {
  // Out of sight, the slices wait until the room shows again; shown in
  // sight, until it is first drawn (the paint starts them again; it is
  // asked for here, should nothing else have asked): a slice in the turn
  // of the room's first paint would hold that frame.
  if (!isVisible() || settled()) return;
  if (!drawn_) {
    if (const QRegion seen = visibleRegion(); !seen.isEmpty()) {
      update(seen.boundingRect());
      return;
    }
  }
  const int own = width();
  const int before = own > 0 ? tops(own).back() : 0;
  std::size_t first = kept_.size();
  int first_top = before;
  if (own > 0) {
    AtWidth& widths = at_width(own);
    first = 0;
    while (first < kept_.size() && widths.exact[first]) ++first;
    if (first < kept_.size()) first_top = widths.tops[first];
  }
  // The room's own width first, then the others asked, in the one budget.
  QElapsedTimer clock;
  clock.start();
  std::vector<int> order;
  if (own > 0) order.push_back(own);
  for (const AtWidth& widths : widths_)
    if (widths.width != own) order.push_back(widths.width);
  for (const int width : order) {
    const qint64 left = kSliceNs - clock.nsecsElapsed();
    if (left <= 0 && width != own) break;
    AtWidth& widths = at_width(width);
    widths.owed = false;
    measure_slice(widths, std::max<qint64>(left, 0));
  }
  const int after = own > 0 ? tops(own).back() : 0;
  if (after != before) settled_change_ += after - before;
  updateGeometry();
  // Drawn again where rows moved or were worked out in sight.
  if (const QRect seen = visibleRegion().boundingRect(); !seen.isEmpty() && first_top <= seen.bottom())
    update(seen);
  if (!settled()) slicer_->start();
}

void FindingsRoom::measure_band(const QRect& band) {
  // Each row in the band worked out before it is drawn; those below it move as it is.
  const int before = tops(width()).back();
  for (bool more = true; more;) {
    more = false;
    const std::vector<int>& top = tops(width());
    AtWidth& widths = at_width(width());
    const auto first = std::upper_bound(top.begin(), top.end() - 1, band.top());
    for (std::size_t at = first == top.begin() ? 0 : static_cast<std::size_t>(first - top.begin()) - 1;
         at < kept_.size() && top[at] <= band.bottom(); ++at)
      if (!widths.exact[at]) {
        measure(widths, at);
        more = true;
      }
  }
  if (const int after = tops(width()).back(); after != before) {
    settled_change_ += after - before;
    updateGeometry();
    // The rows below the band moved: drawn again where they show (in the next turn, from a paint).
    update();
  }
}

int FindingsRoom::heightForWidth(int width) const { return tops(width).back(); }

QSize FindingsRoom::sizeHint() const {
  // At the width last asked, or laid out at: a room not laid out yet is not measured at no width.
  const int across = !widths_.empty() && widths_.front().width > 0 ? widths_.front().width : width();
  return {0, across > 0 ? heightForWidth(across) : 0};
}

void FindingsRoom::lay_stamp(std::size_t at, int height) const {
  stamp_->show_finding(kept_[at]);
  stamp_->setGeometry(0, 0, width(), height);
  stamp_->layout()->activate();
}

void FindingsRoom::paintEvent(QPaintEvent* event) {
  if (!drawn_) {
    drawn_ = true;
    if (!settled()) slicer_->start();
  }
  if (kept_.empty()) return;
  measure_band(event->rect());
  const std::vector<int>& top = tops(width());
  QPainter painter(this);
  // The first row reaching into the painted band, and those after it in it.
  const auto first = std::upper_bound(top.begin(), top.end() - 1, event->rect().top());
  for (std::size_t at = first == top.begin() ? 0 : static_cast<std::size_t>(first - top.begin()) - 1;
       at < kept_.size() && top[at] <= event->rect().bottom(); ++at) {
    lay_stamp(at, height_of(at));
    painter.save();
    painter.translate(0, top[at]);
    stamp_->draw(painter);
    painter.restore();
  }
}

std::optional<FindingsRoom::Hit> FindingsRoom::hit(const QPoint& point) {
  if (kept_.empty()) return std::nullopt;
  measure_band(QRect(point, QSize(1, 1)));
  const std::vector<int>& top = tops(width());
  const auto after = std::upper_bound(top.begin(), top.end() - 1, point.y());
  if (after == top.begin()) return std::nullopt;
  const std::size_t at = static_cast<std::size_t>(after - top.begin()) - 1;
  if (point.y() >= top[at] + height_of(at)) return std::nullopt;  // between two rows
  lay_stamp(at, height_of(at));
  return Hit{at, stamp_->help_rect().translated(0, top[at])};
}

void FindingsRoom::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton)
    if (const auto found = hit(event->position().toPoint());
        found && found->help.contains(event->position().toPoint()) && open_help_)
      if (const auto topic = UniverseFindingRow::help_topic(kept_[found->at])) open_help_(*topic);
  QWidget::mouseReleaseEvent(event);
}

bool FindingsRoom::event(QEvent* event) {
  // The help mark's tool tip, as the row's button has it.
  if (event->type() == QEvent::ToolTip) {
    auto* help = static_cast<QHelpEvent*>(event);
    if (const auto found = hit(help->pos()); found && found->help.contains(help->pos()))
      QToolTip::showText(help->globalPos(), UniverseFindingRow::tr("Help"), this, found->help);
    else
      QToolTip::hideText();
    return true;
  }
  return QWidget::event(event);
}

void FindingsRoom::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  if (event->size().width() != event->oldSize().width()) update();
}

void FindingsRoom::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  drawn_ = false;
  if (!settled()) slicer_->start();
}

void FindingsRoom::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) forget();
  if (event->type() == QEvent::PaletteChange) update();
}

}  // namespace veltrix::ui
