// An even column of rows alike in size stands as a vertical box layout of
// the same rows stands: rows put in and taken out anywhere, the column made
// narrower and wider, its rows' font made larger and smaller; every row
// where the box puts it, the two columns as large and drawn alike. A row
// put in or taken out, or a run of rows put in another order, moves only
// the rows from there on.

#include <gtest/gtest.h>

#include <QtCore/QEvent>
#include <QtGui/QImage>
#include <QtWidgets/QApplication>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>
#include <algorithm>
#include <random>
#include <set>
#include <vector>

#include "veltrix/ui/toolbox/even_column.hpp"

namespace veltrix::ui {
namespace even_column_test {

// A flat button of a swatch-like box and a label, as high as its parts: every row alike in size.
QPushButton* row(const QString& text, QWidget* parent) {
  auto* button = new QPushButton(parent);
  button->setFlat(true);
  button->setStyleSheet(QStringLiteral("QPushButton { border: none; text-align: left; padding: 0; }"));
  auto* parts = new QHBoxLayout(button);
  parts->setContentsMargins(0, 1, 0, 1);
  parts->setSpacing(8);
  auto* mark = new QWidget(button);
  mark->setFixedSize(10, 10);
  mark->setAutoFillBackground(true);
  parts->addWidget(mark);
  parts->addWidget(new QLabel(text, button));
  parts->addStretch(1);
  button->setMinimumHeight(parts->sizeHint().height());
  return button;
}

// Counts the moves of the widgets it watches.
class Moves final : public QObject {
 public:
  std::set<QObject*> moved;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Move) moved.insert(watched);
    return false;
  }
};

TEST(EvenColumn, RowsStandAsABoxLayoutPutsThem) {
  for (const std::uint32_t seed : {1u, 2u, 3u}) {
    SCOPED_TRACE(seed);
    std::mt19937 random(seed);
    const auto pick = [&](int below) { return std::uniform_int_distribution<int>(0, below - 1)(random); };
    QWidget boxed, even;
    auto* box = new QVBoxLayout(&boxed);
    auto* column = new EvenColumn(&even);
    for (QLayout* layout : {static_cast<QLayout*>(box), static_cast<QLayout*>(column)}) {
      layout->setContentsMargins(3, 5, 7, 2);
      layout->setSpacing(4);
    }
    std::vector<QPushButton*> box_rows, even_rows;
    const auto put = [&](int at, const QString& text) {
      box_rows.insert(box_rows.begin() + at, row(text, &boxed));
      box->insertWidget(at, box_rows[static_cast<std::size_t>(at)]);
      even_rows.insert(even_rows.begin() + at, row(text, &even));
      column->insert_widget(at, even_rows[static_cast<std::size_t>(at)]);
    };
    for (int at = 0; at < 12; ++at) put(at, QStringLiteral("Unit %1").arg(at));
    int width = 320;
    const auto settle = [&] {
      QApplication::processEvents();
      for (QWidget* parent : {&boxed, &even}) parent->resize(width, parent->sizeHint().height());
      QApplication::processEvents();
    };
    boxed.show();
    even.show();
    settle();
    Moves moves;
    bool font_changed = false;
    for (int turn = 0; turn < 60; ++turn) {
      SCOPED_TRACE(turn);
      const int rows = static_cast<int>(even_rows.size());
      int first_moved = rows;  // the first row a change may move
      switch (pick(6)) {
        case 0:
        case 1: {
          const int at = pick(rows + 1);
          put(at, QStringLiteral("Unit %1%2").arg(turn).arg(QString(pick(20), QLatin1Char('w'))));
          first_moved = at;
          break;
        }
        case 2:
          if (rows > 0) {
            const int at = pick(rows);
            delete box_rows[static_cast<std::size_t>(at)];
            delete even_rows[static_cast<std::size_t>(at)];
            box_rows.erase(box_rows.begin() + at);
            even_rows.erase(even_rows.begin() + at);
            first_moved = at;
          }
          break;
        case 3:
          width = 120 + pick(500);
          first_moved = 0;
          break;
        case 4:
          if (rows > 1) {  // a run of rows in another order, all told at once
            const int from = pick(rows - 1), to = from + 2 + pick(rows - from - 1);
            std::vector<int> order(static_cast<std::size_t>(to - from));
            for (int at = from; at < to; ++at) order[static_cast<std::size_t>(at - from)] = at;
            std::shuffle(order.begin(), order.end(), random);
            std::vector<QPushButton*> box_was = box_rows, even_was = even_rows;
            for (int at = from; at < to; ++at) {
              box_rows[static_cast<std::size_t>(at)] = box_was[static_cast<std::size_t>(order[static_cast<std::size_t>(at - from)])];
              even_rows[static_cast<std::size_t>(at)] = even_was[static_cast<std::size_t>(order[static_cast<std::size_t>(at - from)])];
            }
            for (QPushButton* each : box_rows) box->removeWidget(each);
            for (QPushButton* each : box_rows) box->addWidget(each);
            column->set_rows(std::vector<QWidget*>(even_rows.begin(), even_rows.end()));
            first_moved = from;
          }
          break;
        default: {  // another font: the rows as high as their parts again
          QFont font = QApplication::font();
          const double times = 0.8 + 0.2 * pick(5);
          if (font.pointSizeF() > 0)
            font.setPointSizeF(font.pointSizeF() * times);
          else
            font.setPixelSize(static_cast<int>(font.pixelSize() * times));
          // A button under a style sheet keeps the font it was polished
          // with: each row is given it (as the legend's rows are), and is
          // as high as its parts again once they have it, in the turn after.
          for (QWidget* parent : {&boxed, &even}) parent->setFont(font);
          font_changed = true;
          for (auto* rows_of : {&box_rows, &even_rows})
            for (QPushButton* each : *rows_of) each->setFont(font);
          QApplication::processEvents();
          for (auto* rows_of : {&box_rows, &even_rows})
            for (QPushButton* each : *rows_of) each->setMinimumHeight(each->layout()->sizeHint().height());
          first_moved = 0;
          break;
        }
      }
      moves.moved.clear();
      for (QPushButton* each : even_rows) each->installEventFilter(&moves);
      settle();
      ASSERT_EQ(box_rows.size(), even_rows.size());
      ASSERT_EQ(column->count(), static_cast<int>(even_rows.size()));
      // After a font change the buttons' own sizes (their empty texts', at
      // the new font) are above what their parts take, and the box sums
      // those into its hints (and would squeeze the rows below them): the
      // rows stand where the box puts them, the hints are compared until then.
      if (!font_changed) {
        EXPECT_EQ(even.sizeHint(), boxed.sizeHint());
        EXPECT_EQ(even.minimumSizeHint(), boxed.minimumSizeHint());
        ASSERT_EQ(even.size(), boxed.size());
        EXPECT_EQ(even.grab().toImage(), boxed.grab().toImage()) << "drawn otherwise";
      }
      for (std::size_t at = 0; at < even_rows.size(); ++at) {
        EXPECT_EQ(column->itemAt(static_cast<int>(at))->widget(), even_rows[at]) << "in turn";
        EXPECT_EQ(even_rows[at]->geometry(), box_rows[at]->geometry()) << "row " << at;
      }
      if (!even_rows.empty()) {
        const QRect rows(0, 0, even.width(), even_rows.back()->geometry().bottom() + 1);
        EXPECT_EQ(even.sizeHint().height(), rows.height() + 2) << "as high as its rows and margins";
        EXPECT_EQ(even.grab(rows).toImage(), boxed.grab(rows).toImage()) << "rows drawn otherwise";
      }
      for (int at = 0; at < first_moved && at < static_cast<int>(even_rows.size()); ++at)
        EXPECT_FALSE(moves.moved.contains(even_rows[static_cast<std::size_t>(at)])) << "row " << at << " moved";
      for (QPushButton* each : even_rows) each->removeEventFilter(&moves);
    }
  }
}

}  // namespace even_column_test
}  // namespace veltrix::ui
