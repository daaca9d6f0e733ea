// AddressLegend: the swatch, range, title and note of each unit on the strip.

#include "veltrix/ui/rig/address_legend.hpp"

#include <QtGui/QFontMetrics>
#include <QtGui/QHelpEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QAbstractScrollArea>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QToolTip>
#include <QtWidgets/QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <optional>
#include <string_view>
#include <unordered_map>

#include "veltrix/appmodel/reading/readings.hpp"
#include "veltrix/appmodel/watch/watch_model.hpp"
#include "veltrix/ui/rig/address_strip.hpp"
#include "veltrix/ui/rig/locale_text.hpp"
#include "veltrix/ui/toolbox/elided_label.hpp"
#include "veltrix/ui/toolbox/even_column.hpp"
#include "veltrix/ui/toolbox/kept_ends.hpp"
#include "veltrix/ui/toolbox/locale_lists.hpp"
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
    setProperty("colour", colour_);
  }

  // As much larger as the range's text beside it (10 beside the body at scale 1).
  void follow(double scale) {
    const int side = side_for_text(10, scale);
    setFixedSize(side, side);
  }

  void set_colour(const QColor& colour) {
    if (colour == colour_) return;
    colour_ = colour;
    setProperty("colour", colour_);
    // Drawn again where it shows; out of sight it is drawn as it comes into
    // sight. A thousand swatches marked to draw out of sight (a unit's row
    // moved far, every row between it and where it was given its new shade)
    // cost the window's next paint a walk of every row for each of them.
    if (!visibleRegion().isEmpty()) update();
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

struct AddressLegend::Entry {
  std::uint64_t serial = 0;   // which entry (never another's)
  std::uint64_t version = 0;  // one further at each change of its look but the shade
  appmodel::Fixture unit;
  UnitSpans spans;
  bool clash = false;
  bool alike = false;
  bool odd = false;
  std::uint64_t told = 0;  // the last set_units that took it
  std::size_t at = 0;      // where among the entries it was taken
  std::optional<QString> title;
  std::optional<Look> look;

  std::pair<std::uint64_t, std::uint64_t> stamp() const { return {serial, version}; }
  void drop_look() {
    look.reset();
    ++version;
  }
};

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
    if (at >= legend_.on_strip_.size() || y >= top + row_height()) return std::nullopt;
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
      if (at >= legend_.on_strip_.size()) break;
      // Worked out as it is painted, and kept.
      const Look& look = legend_.look_of(at);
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
        legend_.select_(legend_.on_strip_[row->first]->unit.uid);
    QWidget::mouseReleaseEvent(event);
  }

  bool event(QEvent* event) override {
    // The range's note, as a made row's range has it.
    if (event->type() == QEvent::ToolTip) {
      auto* help = static_cast<QHelpEvent*>(event);
      if (const auto row = row_at(help->pos().y()))
        QToolTip::showText(help->globalPos(), legend_.look_of(row->first).note, this, row->second);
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

namespace {

// What a row shows, worked out from its unit, its spans, its reading's note
// and its shared slots.
AddressLegend::Look look_for(const appmodel::Fixture& unit, const UnitSpans& ranges, const QString& title,
                             const std::optional<std::string>& note, bool clash, bool alike, bool odd) {
  return AddressLegend::Look{unit.uid, QString::fromStdString(appmodel::patch_label(ranges).value_or(std::string())),
                             title,
                             note ? QString::fromStdString(*note) : AddressLegend::tr("The DMX slots it is patched at"),
                             clash, alike, odd};
}

// The words before the names of the units not on the strip.
QString rest_words() { return AddressLegend::tr("Not on the strip — no footprint, or not read yet: "); }

// How long locale_list is of `count` items of `letters` characters in all:
// the items and the words between them as the locale's lists put them (its
// joiners taken from lists of two, three and four letters).
qsizetype list_length(qsizetype count, qsizetype letters) {
  if (count <= 1) return count == 1 ? letters : 0;
  const auto joiners = [](QStringList items) { return locale_list(items).size() - items.size(); };
  const QStringList four{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("d")};
  if (count == 2) return letters + joiners(four.mid(0, 2));
  const qsizetype three = joiners(four.mid(0, 3));
  return letters + three + (count - 3) * (joiners(four) - three);
}

}  // namespace

AddressLegend::AddressLegend(const appmodel::WatchModel& watch, const appmodel::Readings& readings,
                             std::vector<appmodel::Fixture> units, const OnPurpose& on_purpose,
                             std::function<void(const std::string&)> select, QWidget* parent)
    : QWidget(parent), watch_(watch), select_(std::move(select)) {
  setObjectName(QStringLiteral("addressLegend"));
  column_ = new QVBoxLayout(this);
  column_->setContentsMargins(0, 0, 0, 0);
  column_->setSpacing(4);
  // The made rows, alike in size: laid out at one pitch, a row put in or
  // taken out moving only those after it (a box layout asked each of a
  // thousand rows its sizes at every pass).
  rows_box_ = new QWidget(this);
  rows_box_->setObjectName(QStringLiteral("legendRows"));
  rows_box_->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
  rows_column_ = new EvenColumn(rows_box_);
  rows_column_->setContentsMargins(0, 0, 0, 0);
  rows_column_->setSpacing(column_->spacing());
  rows_box_->hide();
  column_->addWidget(rows_box_);
  // Names every unit not read yet: a crowded line's is long, its height kept for its text.
  off_line_ = new WrappedLabel(this);
  off_line_->setObjectName(QStringLiteral("notOnStrip"));
  off_line_->setTextFormat(Qt::PlainText);
  scale_font(off_line_, ScaledFont{TextStyle::Caption});
  use_secondary_text(off_line_);
  off_line_->hide();
  // The rows not made yet: the room they will take.
  further_ = new Room(this);
  further_->hide();
  // At a new text size the made rows are as high again once their texts
  // have their fonts, in the turn after (make_row); the room follows them in the turn after that.
  follow_text_scale(further_, [this](double) {
    QMetaObject::invokeMethod(
        this, [this] { QMetaObject::invokeMethod(this, [this] { size_room(); }, Qt::QueuedConnection); },
        Qt::QueuedConnection);
  });
  column_->addWidget(further_);
  column_->addWidget(off_line_);
  // A unit read anew may say another note for the same range: its look is
  // worked out again at the next set_units.
  connect(&readings, &appmodel::Readings::snapshot_changed, this,
          [this](const std::string& uid) { read_since_.insert(uid); });
  set_units(units, on_purpose);
}

AddressLegend::~AddressLegend() = default;

void AddressLegend::set_units(const std::vector<appmodel::Fixture>& units, const OnPurpose& on_purpose) {
  std::vector<UnitSpans> spans;
  spans.reserve(units.size());
  for (const auto& unit : units) spans.push_back(watch_.patch(unit));
  set_units(units, spans, AddressStrip::claims(spans), on_purpose);
}

std::vector<AddressLegend::Look> AddressLegend::every_look(const appmodel::WatchModel& watch,
                                                           const std::vector<appmodel::Fixture>& units,
                                                           const std::vector<UnitSpans>& spans, const Claims& table,
                                                           const OnPurpose& on_purpose) {
  const SharedSlots shared = shared_slots(table, on_purpose);
  std::vector<Look> looks;
  looks.reserve(units.size());
  for (int position = 0; position < static_cast<int>(units.size()); ++position) {
    const appmodel::Fixture& unit = units[static_cast<std::size_t>(position)];
    const UnitSpans& ranges = spans[static_cast<std::size_t>(position)];
    if (ranges.empty()) continue;  // no range to show: named on the line below the rows
    looks.push_back(look_for(unit, ranges, QString::fromStdString(unit.title()), watch.patch_note(unit),
                             shared.clash.contains(position), shared.alike.contains(position), position % 2 == 1));
  }
  return looks;
}

void AddressLegend::set_units(const std::vector<appmodel::Fixture>& units, const std::vector<UnitSpans>& spans,
                              const Claims& table, const OnPurpose& on_purpose) {
  take_in(units, spans, shared_marks(table, on_purpose));
  lay_rows();
  size_room();
  show_rows_in_sight();
}

void AddressLegend::take_in(const std::vector<appmodel::Fixture>& units, const std::vector<UnitSpans>& spans,
                            const std::vector<Shares>& shared) {
  // Each unit takes the entry it had (the next in turn, or one of its UID
  // not taken yet: a unit moved); a unit unlike the one the entry was told
  // drops the entry's title and look, as do other spans or shared slots.
  const std::uint64_t told = ++serials_;
  std::vector<std::unique_ptr<Entry>> was = std::move(entries_);
  entries_.clear();
  entries_.reserve(units.size());
  on_strip_.clear();
  off_strip_.clear();
  std::size_t next = 0;
  for (int position = 0; position < static_cast<int>(units.size()); ++position) {
    const appmodel::Fixture& unit = units[static_cast<std::size_t>(position)];
    const UnitSpans& ranges = spans[static_cast<std::size_t>(position)];
    std::unique_ptr<Entry> entry;
    while (next < was.size() && !was[next]) ++next;
    for (std::size_t at = next; at < std::min(next + 2, was.size()) && !entry; ++at)
      if (was[at] && was[at]->unit.uid == unit.uid) {
        entry = std::move(was[at]);
        next = at + 1;
      }
    if (!entry)
      for (auto [at, end] = by_uid_.equal_range(unit.uid); at != end && !entry; ++at)
        if (at->second->told != told) entry = std::move(was[at->second->at]);
    if (!entry) {
      entry = std::make_unique<Entry>();
      entry->serial = ++serials_;
      entry->unit = unit;
      entry->spans = ranges;
      by_uid_.emplace(unit.uid, entry.get());
    } else {
      if (entry->unit != unit) {
        entry->unit = unit;
        entry->title.reset();
        entry->drop_look();
      }
      if (entry->spans != ranges) {
        entry->spans = ranges;
        entry->drop_look();
      }
    }
    entry->told = told;
    entry->at = entries_.size();
    const Shares shares =
        static_cast<std::size_t>(position) < shared.size() ? shared[static_cast<std::size_t>(position)] : Shares::None;
    const bool clash = shares == Shares::Clash, alike = shares == Shares::Alike;
    if (clash != entry->clash || alike != entry->alike) {
      entry->clash = clash;
      entry->alike = alike;
      entry->drop_look();
    }
    entry->odd = position % 2 == 1;
    if (entry->look) entry->look->odd = entry->odd;
    (entry->spans.empty() ? off_strip_ : on_strip_).push_back(entry.get());
    entries_.push_back(std::move(entry));
  }
  // A unit read anew may say another note for the same range.
  for (const std::string& uid : read_since_)
    for (auto [at, end] = by_uid_.equal_range(uid); at != end; ++at) at->second->drop_look();
  read_since_.clear();
  // The units no longer told.
  for (const auto& gone : was)
    if (gone)
      for (auto [at, end] = by_uid_.equal_range(gone->unit.uid); at != end; ++at)
        if (at->second == gone.get()) {
          by_uid_.erase(at);
          break;
        }
}

const AddressLegend::Look& AddressLegend::look_of(std::size_t row) {
  Entry& entry = *on_strip_[row];
  if (!entry.look) {
    if (!entry.title) entry.title = QString::fromStdString(entry.unit.title());
    ++worked_out_;
    entry.look = look_for(entry.unit, entry.spans, *entry.title, watch_.patch_note(entry.unit), entry.clash,
                          entry.alike, entry.odd);
  }
  return *entry.look;
}

std::optional<AddressLegend::Look> AddressLegend::look_kept(std::size_t row) const {
  return row < on_strip_.size() ? on_strip_[row]->look : std::nullopt;
}

void AddressLegend::lay_rows() {
  // Only the first rows have widgets (rows_, a run from the top), at least
  // as many as are wanted; those after them are made as they come into
  // sight (want_more). The rows alike at both ends (the same entries, their
  // looks not changed) stay; of those between, a row whose unit shows as it
  // did keeps its widgets, moved to its place (given its new shade: the
  // units after one read moved by a place); the others are made again.
  const std::size_t made = rows_.size();
  const std::size_t making = std::min(on_strip_.size(), std::max(wanted_, made));
  const auto [head, tail] = kept_ends(
      made, making, [&](std::size_t was, std::size_t now) { return made_from_[was] == on_strip_[now]->stamp(); });
  const std::size_t was_end = made - tail, now_end = making - tail;
  const auto same_but_shade = [](const Look& x, Look y) {
    y.odd = x.odd;
    return x == y;
  };
  std::unordered_map<std::string_view, std::size_t> made_at;
  for (std::size_t at = head; at < was_end; ++at) made_at.emplace(shown_[at].uid, at);
  // Each row's widget as made, where it shows alike.
  std::vector<std::size_t> from(making, made);
  for (std::size_t at = 0; at < head; ++at) from[at] = at;
  for (std::size_t at = now_end; at < making; ++at) from[at] = at - now_end + was_end;
  std::vector<bool> kept(made, false);
  for (std::size_t at = 0; at < head; ++at) kept[at] = true;
  for (std::size_t at = was_end; at < made; ++at) kept[at] = true;
  for (std::size_t at = head; at < now_end; ++at)
    if (const auto found = made_at.find(on_strip_[at]->unit.uid);
        found != made_at.end() && !kept[found->second] && same_but_shade(shown_[found->second], look_of(at))) {
      from[at] = found->second;
      kept[found->second] = true;
    }
  std::vector<QWidget*> rows(making, nullptr);
  std::vector<Look> shown(making);
  std::vector<bool> rows_odd(making, false);
  for (std::size_t at = 0; at < making; ++at)
    if (from[at] < made) {
      rows[at] = rows_[from[at]];
      shown[at] = std::move(shown_[from[at]]);
      rows_odd[at] = rows_odd_[from[at]];
    }
  for (std::size_t at = 0; at < made; ++at)
    if (!kept[at]) delete rows_[at];
  for (std::size_t at = 0; at < making; ++at)
    if (!rows[at]) {
      shown[at] = look_of(at);
      rows[at] = make_row(shown[at]);
      rows_odd[at] = shown[at].odd;
    }
  rows_column_->set_rows(rows);
  rows_box_->setVisible(making > 0);
  rows_ = std::move(rows);
  shown_ = std::move(shown);
  rows_odd_ = std::move(rows_odd);
  made_from_.resize(making);
  for (std::size_t at = 0; at < making; ++at) {
    made_from_[at] = on_strip_[at]->stamp();
    shown_[at].odd = on_strip_[at]->odd;
    if (rows_odd_[at] != shown_[at].odd) {
      rows_odd_[at] = shown_[at].odd;
      if (auto* swatch = rows_[at]->findChild<QWidget*>(QStringLiteral("swatch")))
        static_cast<Swatch*>(swatch)->set_colour(shade(shown_[at]));
    }
  }
}

const QString& AddressLegend::rest() {
  std::vector<std::pair<std::uint64_t, std::uint64_t>> from;
  from.reserve(off_strip_.size());
  for (const Entry* entry : off_strip_) from.push_back(entry->stamp());
  if (!rest_made_ || from != rest_from_) {
    QStringList names;
    names.reserve(static_cast<qsizetype>(off_strip_.size()));
    for (Entry* entry : off_strip_) {
      if (!entry->title) entry->title = QString::fromStdString(entry->unit.title());
      names << *entry->title;
    }
    rest_ = names.isEmpty() ? QString() : rest_words() + locale_list(names);
    rest_from_ = std::move(from);
    rest_made_ = true;
  }
  return rest_;
}

void AddressLegend::size_room() {
  // The room of the rows not made yet, each as high as a made row; the line
  // of the units not on the strip below them is laid out once they are all
  // made (a crowded line's names hundreds of units, and changes at every
  // read), its room kept meanwhile as long as its text.
  if (const std::size_t further = on_strip_.size() - rows_.size(); further > 0 && !rows_.empty()) {
    const QWidget* row = rows_.front();
    pitch_ = row->sizeHint().expandedTo(row->minimumSize()).height() + column_->spacing();
    double room = static_cast<double>(pitch_) * static_cast<double>(further) - column_->spacing();
    if (!off_strip_.empty()) {
      // As long as the line will be: its words and the names, the names' titles kept.
      qsizetype letters = 0;
      for (Entry* entry : off_strip_) {
        if (!entry->title) entry->title = QString::fromStdString(entry->unit.title());
        letters += entry->title->size();
      }
      const double length =
          static_cast<double>(rest_words().size() + list_length(static_cast<qsizetype>(off_strip_.size()), letters));
      const QFontMetrics caption(off_line_->font());
      const double across = std::max(100, width());
      const double lines = std::ceil(length * caption.averageCharWidth() / across);
      room += column_->spacing() + lines * caption.lineSpacing();
    }
    further_->setFixedHeight(static_cast<int>(std::min<double>(QWIDGETSIZE_MAX, room)));
    further_->show();
    further_->update();
    off_line_->hide();
    return;
  }
  further_->hide();
  const QString& line = rest();
  if (off_line_->text() != line) off_line_->setText(line);
  off_line_->setVisible(!line.isEmpty());
}

QWidget* AddressLegend::further() const { return further_; }

void AddressLegend::follow_area() {
  QWidget* found = nullptr;
  std::vector<QWidget*> between;
  for (QWidget* at = rows_box_; at && !at->isWindow(); at = at->parentWidget()) {
    if (auto* area = qobject_cast<QAbstractScrollArea*>(at->parentWidget()); area && at == area->viewport()) {
      found = at;
      break;
    }
    between.push_back(at);
  }
  if (found == viewport_) return;
  for (const QPointer<QWidget>& widget : followed_)
    if (widget) widget->removeEventFilter(this);
  followed_.clear();
  if (viewport_)
    if (auto* area = qobject_cast<QAbstractScrollArea*>(viewport_->parentWidget())) {
      viewport_->removeEventFilter(this);
      area->verticalScrollBar()->disconnect(this);
    }
  viewport_ = found;
  if (!found) return;
  for (QWidget* widget : between) {
    widget->installEventFilter(this);
    followed_.emplace_back(widget);
  }
  found->installEventFilter(this);
  // Its own connection moves what it shows first; this one comes after.
  connect(static_cast<QAbstractScrollArea*>(found->parentWidget())->verticalScrollBar(), &QScrollBar::valueChanged,
          this, [this] { show_rows_in_sight(); });
}

void AddressLegend::show_rows_in_sight() {
  if (rows_.empty()) return;
  int first = 0, last = static_cast<int>(rows_.size()) - 1;
  if (viewport_) {
    // The part of the rows' box in the viewport, a screen more each way.
    const QRect seen(rows_box_->mapFrom(viewport_.data(), QPoint(0, 0)), viewport_->size());
    const QRect band = rows_box_->rect().intersected(seen.adjusted(0, -seen.height(), 0, seen.height()));
    const int pitch = rows_column_->row_height() + rows_column_->spacing();
    if (band.isEmpty() || pitch <= 0) {
      first = 0;
      last = -1;
    } else {
      first = band.top() / pitch;
      last = band.bottom() / pitch;
    }
  }
  for (int at = 0; at < static_cast<int>(rows_.size()); ++at) {
    const bool shown = at >= first && at <= last;
    if (rows_[static_cast<std::size_t>(at)]->isHidden() == shown) rows_[static_cast<std::size_t>(at)]->setVisible(shown);
  }
}

void AddressLegend::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  follow_area();
  show_rows_in_sight();
}

bool AddressLegend::eventFilter(QObject* watched, QEvent* event) {
  // Moved in the viewport, or the viewport resized: other rows in sight.
  if ((event->type() == QEvent::Move || event->type() == QEvent::Resize) &&
      (watched == viewport_ || std::any_of(followed_.begin(), followed_.end(),
                                           [&](const QPointer<QWidget>& widget) { return widget == watched; })))
    show_rows_in_sight();
  return QWidget::eventFilter(watched, event);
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

QString AddressLegend::row_sheet(const Look& look) const {
  // The labels' colours in the row's own sheet: under it, a label's palette
  // gave way to the window's text colour. One sheet for the row and its
  // texts, read once as the row is made (a sheet of each label's own was
  // read and its label polished again, for every row).
  const QColor secondary = secondary_text(palette());
  const QColor note = look.clash ? severity_colour(SeverityColour::Fault, palette()) : secondary;
  return QStringLiteral(
             "QPushButton { border: none; text-align: left; padding: 0; }"
             " QLabel#legendRange { color: %1; } QLabel#legendNote { color: %2; }")
      .arg(secondary.name(QColor::HexArgb), note.name(QColor::HexArgb));
}

void AddressLegend::colour_texts(QWidget* row, const Look& look) const {
  const QString sheet = row_sheet(look);
  if (row->styleSheet() != sheet) row->setStyleSheet(sheet);
}

void AddressLegend::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  // A new look of the desktop (light, dark): the made rows' colours follow it.
  if (event->type() == QEvent::PaletteChange)
    for (std::size_t at = 0; at < rows_.size() && at < shown_.size(); ++at) {
      colour_texts(rows_[at], shown_[at]);
      if (auto* swatch = rows_[at]->findChild<QWidget*>(QStringLiteral("swatch")))
        static_cast<Swatch*>(swatch)->set_colour(shade(shown_[at]));
    }
}

QWidget* AddressLegend::make_row(const Look& look) {
  const QColor colour = shade(look);
  auto* button = new QPushButton(rows_box_);
  button->setObjectName(QStringLiteral("legendRow"));
  // Made hidden, in its place; shown once in sight (show_rows_in_sight).
  QSizePolicy policy = button->sizePolicy();
  policy.setRetainSizeWhenHidden(true);
  button->setSizePolicy(policy);
  button->hide();
  button->setFlat(true);
  button->setCursor(Qt::PointingHandCursor);
  // Its sheet before its parts: each part is polished once, under it.
  button->setStyleSheet(row_sheet(look));
  button->setAccessibleName(look.range + QStringLiteral(" ") + look.title);
  auto* row = new QHBoxLayout(button);
  row->setContentsMargins(0, 1, 0, 1);
  row->setSpacing(kGap);
  auto* swatch = new Swatch(colour, button);
  swatch->setAttribute(Qt::WA_TransparentForMouseEvents);
  row->addWidget(swatch);
  QLabel* slots = legend_label(look.range, QStringLiteral("legendRange"), button);
  slots->setAttribute(Qt::WA_TransparentForMouseEvents, false);
  slots->setToolTip(look.note);
  row->addWidget(slots);
  // Where the row is narrower than its texts, the title gives way, with an ellipsis.
  auto* named = new ElidedLabel(look.title, button);
  named->setObjectName(QStringLiteral("legendTitle"));
  named->setTextFormat(Qt::PlainText);
  named->setAttribute(Qt::WA_TransparentForMouseEvents);
  row->addWidget(named);
  QLabel* words = nullptr;
  if (look.clash) {
    words = legend_label(tr("shares a slot"), QStringLiteral("legendNote"), button);
    row->addWidget(words);
  } else if (look.alike) {
    words = legend_label(tr("same slots, same model and mode"), QStringLiteral("legendNote"), button);
    row->addWidget(words);
  }
  row->addStretch(1);
  // Each part follows the window's text size, all of them from the row's
  // one follower (a row and its parts are always in the same window):
  // - the button keeps a font of its own, since under its style sheet it
  //   keeps the font it was polished with, and its own height (which a
  //   layout takes where it is above its parts') follows the text size only
  //   with a font of its own;
  // - the texts take no font from the window under the button's sheet
  //   either (the title stayed at the desktop's size): each has its own;
  // - the row is as high as its parts again once they have their fonts.
  follow_text_scale(button, [button, row, swatch, slots, named, words, made = false](double scale) mutable {
    button->setFont(ScaledFont{TextStyle::Body}.font(scale));
    swatch->follow(scale);
    slots->setFont(ScaledFont{TextStyle::Callout, std::nullopt, false, true}.font(scale));
    named->setFont(ScaledFont{TextStyle::Body}.font(scale));
    if (words) words->setFont(ScaledFont{TextStyle::Caption}.font(scale));
    if (!made) {
      made = true;
      return;
    }
    QMetaObject::invokeMethod(
        button,
        [button, row] {
          row->invalidate();
          button->setMinimumHeight(row->sizeHint().height());
        },
        Qt::QueuedConnection);
  });
  button->setMinimumHeight(row->sizeHint().height());
  connect(button, &QPushButton::clicked, this, [this, uid = look.uid] {
    if (select_) select_(uid);
  });
  return button;
}

}  // namespace veltrix::ui
