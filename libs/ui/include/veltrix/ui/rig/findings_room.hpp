#pragma once
// FindingsRoom: the room of a line's finding rows not made yet, below those
// made. It draws each finding as its row (UniverseFindingRow) will show it,
// at the place it will take: each exactly as high as that row at the
// room's width, the section's spacing between them, so that a row made in
// its place stands where it was drawn and what is below the room stays put.
// A click on a drawn row's help mark opens its help, as the row's button
// does. Told the findings again, it keeps those alike at both ends with the
// heights worked out for them; a finding's height is worked out once for
// each width (with a row kept for measuring and drawing, never shown).
// At a new width (or text size, or findings) the heights are worked out a
// slice a turn, from the top, each slice within a few milliseconds: the
// first in the same turn, so the rows at the room's top stand at once;
// meanwhile a finding not worked out yet is as high as it last was (or as
// the others on average), and the room is as high as its rows once every
// slice is in (settled()). A row painted is worked out first. Shown in
// sight, no later slice comes before the room is first drawn: that frame
// has the rows in sight to draw. A thousand
// findings waiting do not hold the GUI thread for a whole layout at every
// width the window is dragged through. GUI thread.
//
//   auto* room = new FindingsRoom(open_help, 8, section);
//   room->set_findings({shown.begin() + made, shown.end()});

#include <functional>
#include <optional>
#include <vector>

#include <QtWidgets/QWidget>

class QTimer;

#include "veltrix/findings/assess/finding.hpp"

namespace veltrix::ui {

class UniverseFindingRow;

class FindingsRoom final : public QWidget {
  Q_OBJECT

 public:
  // `open_help` is given a drawn finding's help topic address; `spacing` is
  // what the rows made stand apart by.
  // How the heights are worked out at a new width: a slice a turn (the
  // room's way), or all of them at once, in the turn that asks (as the room
  // had it: what its tests compare the slices against).
  enum class Measuring { InSlices, AllAtOnce };
  FindingsRoom(std::function<void(const QString&)> open_help, int spacing, QWidget* parent = nullptr,
               Measuring measuring = Measuring::InSlices);

  // The findings of the rows not made yet, in turn.
  void set_findings(const std::vector<const findings::assess::Finding*>& findings);
  std::size_t size() const { return kept_.size(); }
  // How many findings' heights were worked out so far.
  std::size_t measured() const { return measured_; }
  // Whether every finding's height is worked out at the width last laid out at.
  bool settled() const;
  // How much higher (lower: negative) the room grew by the slices since
  // this was last asked: what its owner keeps the rows below in sight by.
  int take_settled_change();

  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override;
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override { return sizeHint(); }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  bool event(QEvent* event) override;
  void changeEvent(QEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  // The heights at one width: each finding's, exact or as it last was
  // worked out (-1: never), and their tops with the room's height last.
  struct AtWidth {
    int width = -1;
    std::vector<int> heights;
    std::vector<bool> exact;
    std::size_t inexact = 0;  // how many are not worked out
    bool owed = false;        // a slice owed in the turn that asks
    std::vector<int> tops;
    bool stale = true;
  };
  // The heights at `width`: kept for the last few widths asked (a layout
  // asks at the width it gives and at one or two others, in every pass).
  AtWidth& at_width(int width) const;
  // Each finding's top at `width`, and the room's height last; the first
  // slice of a new width (or findings) worked out now.
  const std::vector<int>& tops(int width) const;
  // Works out finding `at`'s height at `at_width`'s width.
  void measure(AtWidth& widths, std::size_t at) const;
  // Works out the next slice of the heights not worked out, from the top:
  // within `budget_ns`, and at least a few. Whether any was.
  bool measure_slice(AtWidth& widths, qint64 budget_ns) const;
  // A later turn's slice, the room's own width first; the room grown or shrunk to its rows so far.
  void settle_slice();
  // The rows in `band` all worked out at the room's width.
  void measure_band(const QRect& band);
  // The finding at `y`, and where its help mark is drawn; none off the rows.
  struct Hit {
    std::size_t at = 0;
    QRect help;
  };
  std::optional<Hit> hit(const QPoint& point);
  // Finding `at`'s height as the tops last stand.
  int height_of(std::size_t at) const;
  // The row kept for measuring laid out as finding `at`'s, `height` high.
  void lay_stamp(std::size_t at, int height) const;
  // Every height worked out again (another font, style or text size).
  void forget();
  // The row kept for measuring and drawing, made at the room's text size.
  void make_stamp();

  std::function<void(const QString&)> open_help_;
  int spacing_;
  std::vector<findings::assess::Finding> kept_;
  Measuring measuring_;
  // The widths last asked, the latest first.
  mutable std::vector<AtWidth> widths_;
  // How far the slices of later turns moved the room's height, since asked.
  int settled_change_ = 0;
  QTimer* slicer_ = nullptr;
  // Whether the room was drawn since it was shown.
  bool drawn_ = false;
  mutable std::size_t measured_ = 0;
  UniverseFindingRow* stamp_ = nullptr;
};

}  // namespace veltrix::ui
