// FindingsRoom: the finding rows not made yet, drawn where and as they will stand.

#include "veltrix/ui/rig/findings_room.hpp"

#include <QtGui/QHelpEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QLayout>
#include <QtWidgets/QToolTip>
#include <algorithm>

#include "veltrix/ui/rig/report_parts.hpp"
#include "veltrix/ui/toolbox/kept_ends.hpp"
#include "veltrix/ui/toolbox/text_size_root.hpp"

namespace veltrix::ui {

FindingsRoom::FindingsRoom(std::function<void(const QString&)> open_help, int spacing, QWidget* parent)
    : QWidget(parent), open_help_(std::move(open_help)), spacing_(spacing) {
  setObjectName(QStringLiteral("findingsFurther"));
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
  std::vector<int> heights;
  heights.reserve(now);
  for (std::size_t at = 0; at < head; ++at) {
    kept.push_back(std::move(kept_[at]));
    heights.push_back(heights_[at]);
  }
  for (std::size_t at = head; at < now - tail; ++at) {
    kept.push_back(*findings[at]);
    heights.push_back(-1);
  }
  for (std::size_t at = was - tail; at < was; ++at) {
    kept.push_back(std::move(kept_[at]));
    heights.push_back(heights_[at]);
  }
  kept_ = std::move(kept);
  heights_ = std::move(heights);
  tops_stale_ = true;
  updateGeometry();
  update();
}

void FindingsRoom::forget() {
  std::fill(heights_.begin(), heights_.end(), -1);
  tops_stale_ = true;
  updateGeometry();
  update();
}

const std::vector<int>& FindingsRoom::tops(int width) const {
  if (width != width_) {
    width_ = width;
    std::fill(heights_.begin(), heights_.end(), -1);
    tops_stale_ = true;
  }
  if (tops_stale_) {
    tops_.assign(kept_.size() + 1, 0);
    int top = 0;
    for (std::size_t at = 0; at < kept_.size(); ++at) {
      if (heights_[at] < 0) {
        stamp_->show_finding(kept_[at]);
        heights_[at] = std::max(0, stamp_->heightForWidth(width));
        ++measured_;
      }
      tops_[at] = top;
      top += heights_[at] + spacing_;
    }
    tops_.back() = kept_.empty() ? 0 : top - spacing_;
    tops_stale_ = false;
  }
  return tops_;
}

int FindingsRoom::heightForWidth(int width) const { return tops(width).back(); }

QSize FindingsRoom::sizeHint() const {
  // At the width last asked, or laid out at: a room not laid out yet is not measured at no width.
  const int across = width_ > 0 ? width_ : width();
  return {0, across > 0 ? heightForWidth(across) : 0};
}

void FindingsRoom::lay_stamp(std::size_t at, int height) const {
  stamp_->show_finding(kept_[at]);
  stamp_->setGeometry(0, 0, width(), height);
  stamp_->layout()->activate();
}

void FindingsRoom::paintEvent(QPaintEvent* event) {
  if (kept_.empty()) return;
  const std::vector<int>& top = tops(width());
  QPainter painter(this);
  // The first row reaching into the painted band, and those after it in it.
  const auto first = std::upper_bound(top.begin(), top.end() - 1, event->rect().top());
  for (std::size_t at = first == top.begin() ? 0 : static_cast<std::size_t>(first - top.begin()) - 1;
       at < kept_.size() && top[at] <= event->rect().bottom(); ++at) {
    lay_stamp(at, heights_[at]);
    painter.save();
    painter.translate(0, top[at]);
    stamp_->draw(painter);
    painter.restore();
  }
}

std::optional<FindingsRoom::Hit> FindingsRoom::hit(const QPoint& point) const {
  if (kept_.empty()) return std::nullopt;
  const std::vector<int>& top = tops(width());
  const auto after = std::upper_bound(top.begin(), top.end() - 1, point.y());
  if (after == top.begin()) return std::nullopt;
  const std::size_t at = static_cast<std::size_t>(after - top.begin()) - 1;
  if (point.y() >= top[at] + heights_[at]) return std::nullopt;  // between two rows
  lay_stamp(at, heights_[at]);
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

void FindingsRoom::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) forget();
  if (event->type() == QEvent::PaletteChange) update();
}

}  // namespace veltrix::ui
