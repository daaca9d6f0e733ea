#pragma once
// BannerRow: the row of a banner: its symbol, its text and its buttons. The
// buttons sit beside the text while the text keeps room there for its
// leading line (its headline) on one line, or for half the row, whichever
// is less, and while the row is no taller so than with them under the text;
// otherwise (a large text size, a narrow pane, a long text) they go under
// the text, starting where the text starts, carried onto a further line
// when one cannot hold them all. Its height follows its width and never
// grows as the width does, so a scroll bar it brings cannot undo its choice.
// GUI thread.
//
//   auto* row = new BannerRow(strip);
//   row->set_mark(symbol);
//   row->set_text(texts, headline);
//   row->add_button(dismiss);

#include <utility>
#include <vector>

#include <QtGui/QFont>
#include <QtWidgets/QLayout>

class QLabel;

namespace veltrix::ui {

class BannerRow final : public QLayout {
 public:
  // `gap`: between the symbol, the text and each button, and between lines.
  explicit BannerRow(QWidget* parent = nullptr, int gap = 12);
  ~BannerRow() override;

  // The symbol at the row's start, at the top of the text.
  void set_mark(QWidget* mark);
  // The text: a layout of labels or one label; `lead` is the line that has
  // to fit whole beside the buttons for them to stay there.
  void set_text(QLayout* text, QLabel* lead);
  void set_text(QWidget* text, QLabel* lead);
  // A further button, after those added so far.
  void add_button(QWidget* button);
  // How the buttons sit on the text's line while beside it (centred unless told).
  void set_beside_alignment(Qt::Alignment alignment) { beside_alignment_ = alignment; }
  // Whether the buttons sit beside the text at `width` (the row's own width, margins included).
  bool buttons_beside(int width) const;
  // How many times the leading line was measured rather than remembered, since the row was made.
  int lead_measures() const { return lead_measures_; }
  // How many times the text's height was asked of it rather than remembered, since the row was made.
  int text_measures() const { return text_measures_; }

  void addItem(QLayoutItem* item) override;
  int count() const override;
  QLayoutItem* itemAt(int index) const override;
  QLayoutItem* takeAt(int index) override;
  Qt::Orientations expandingDirections() const override;
  bool hasHeightForWidth() const override;
  int heightForWidth(int width) const override;
  QSize minimumSize() const override;
  QSize sizeHint() const override;
  void setGeometry(const QRect& rect) override;
  // Forgets the heights measured: an item changed, or a layout pass begins.
  void invalidate() override;

 private:
  std::vector<QLayoutItem*> shown_buttons() const;
  int buttons_width() const;
  int text_height(int width) const;
  // Whether the text keeps room for its leading line beside the buttons at `width`.
  bool room_beside(int width) const;
  // The leading line's width on one line, its label's margins included:
  // measured once for its text, font and margins, as a layout asks for it
  // at every width it tries.
  int lead_width() const;
  // Lays the items in `rect`, the buttons `beside` the text or under it;
  // moves them only when `apply`. Gives the height taken, margins included.
  int arrange(const QRect& rect, bool apply, bool beside) const;

  QLayoutItem* mark_ = nullptr;
  QLayoutItem* text_ = nullptr;
  std::vector<QLayoutItem*> buttons_;
  QLabel* lead_ = nullptr;
  int gap_;
  Qt::Alignment beside_alignment_ = Qt::AlignVCenter;

  struct Lead {
    QString text;
    QFont font;
    QMargins margins;
    int width = -1;
  };
  mutable Lead lead_width_;
  mutable int lead_measures_ = 0;
  // What the row measured at each width since it was last invalidated: a
  // layout pass asks for the height at a width again and again (the size
  // hint, the height for the width, the geometry, the parents' own passes),
  // and each answer laid the text out three times. Qt invalidates the row
  // whenever an item's size hint, text, font or visibility changes, and at
  // the start of every pass.
  struct AtWidth {
    int width;
    int height;
    bool beside;
  };
  mutable std::vector<AtWidth> at_width_;
  mutable std::vector<std::pair<int, int>> text_heights_;
  mutable int text_measures_ = 0;
  // The height and the buttons' place at `width`, remembered.
  const AtWidth& measured(int width) const;
};

}  // namespace veltrix::ui
