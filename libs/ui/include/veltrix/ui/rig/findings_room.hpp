#pragma once
// FindingsRoom: the room of a line's finding rows not made yet, below those
// made. It draws each finding as its row (UniverseFindingRow) will show it,
// at the place the row will take: each exactly as high as that row at the
// room's width, the section's spacing between them, so that a row made in
// its place stands where it was drawn and what is below the room stays put.
// A click on a drawn row's help mark opens its help, as the row's button
// does. Told the findings again, it keeps those alike at both ends with the
// heights worked out for them; a finding's height is worked out once for
// each width (with a row kept for measuring and drawing, never shown).
// GUI thread.
//
//   auto* room = new FindingsRoom(open_help, 8, section);
//   room->set_findings({shown.begin() + made, shown.end()});

#include <functional>
#include <optional>
#include <vector>

#include <QtWidgets/QWidget>

#include "veltrix/findings/assess/finding.hpp"

namespace veltrix::ui {

class UniverseFindingRow;

class FindingsRoom final : public QWidget {
  Q_OBJECT

 public:
  // `open_help` is given a drawn finding's help topic address; `spacing` is
  // what the rows made stand apart by.
  FindingsRoom(std::function<void(const QString&)> open_help, int spacing, QWidget* parent = nullptr);

  // The findings of the rows not made yet, in turn.
  void set_findings(const std::vector<const findings::assess::Finding*>& findings);
  std::size_t size() const { return kept_.size(); }
  // How many findings' heights were worked out so far.
  std::size_t measured() const { return measured_; }

  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override;
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override { return sizeHint(); }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  bool event(QEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  // Each finding's top at `width`, and the room's height last.
  const std::vector<int>& tops(int width) const;
  // The finding at `y`, and where its help mark is drawn; none off the rows.
  struct Hit {
    std::size_t at = 0;
    QRect help;
  };
  std::optional<Hit> hit(const QPoint& point) const;
  // The row kept for measuring laid out as finding `at`'s, `height` high.
  void lay_stamp(std::size_t at, int height) const;
  // Every height worked out again (another font, style or text size).
  void forget();
  // The row kept for measuring and drawing, made at the room's text size.
  void make_stamp();

  std::function<void(const QString&)> open_help_;
  int spacing_;
  std::vector<findings::assess::Finding> kept_;
  // Each finding's height at width_ (-1: not worked out yet).
  mutable std::vector<int> heights_;
  mutable int width_ = -1;
  mutable std::vector<int> tops_;
  mutable bool tops_stale_ = true;
  mutable std::size_t measured_ = 0;
  UniverseFindingRow* stamp_ = nullptr;
};

}  // namespace veltrix::ui
