#pragma once
// EvenColumn: a layout of rows alike in size, one under the other, each as
// high as the first (its size hint, as a box layout gives a row that does
// not grow), `spacing()` apart and as wide as the layout. It asks the sizes
// of the first row alone, and a row put in or taken out moves only the
// rows after it: a column of a thousand rows lays out again in the time of
// the rows that move, where a box layout asks every row its sizes at every
// pass. For rows that are all alike in size (the same widgets in the same
// fonts; one taller than the first is cut to its height) and never hidden,
// or hidden in their places (a size policy that retains the size when
// hidden): a hidden row is moved and sized as cheaply as a rectangle kept,
// laid out inside once it shows. GUI thread.
//
//   auto* column = new EvenColumn(rows_widget);
//   column->setSpacing(4);
//   column->insert_widget(at, row);

#include <vector>

class QWidget;

#include <QtWidgets/QLayout>

namespace veltrix::ui {

class EvenColumn final : public QLayout {
  Q_OBJECT

 public:
  explicit EvenColumn(QWidget* parent = nullptr);
  ~EvenColumn() override;

  // `widget` as row `index` (at the end when past it).
  void insert_widget(int index, QWidget* widget);
  // The rows become `widgets`, in turn: those held keep their places in
  // the layout's list, moved; those not held come in; those held and not
  // listed are taken out (left to their owner).
  void set_rows(const std::vector<QWidget*>& widgets);
  // How high each row stands; 0 without rows.
  int row_height() const;

  void addItem(QLayoutItem* item) override;
  QLayoutItem* itemAt(int index) const override;
  QLayoutItem* takeAt(int index) override;
  int count() const override { return static_cast<int>(rows_.size()); }
  QSize sizeHint() const override;
  QSize minimumSize() const override;
  QSize maximumSize() const override;
  Qt::Orientations expandingDirections() const override { return {}; }
  void setGeometry(const QRect& rect) override;

 private:
  // The rows' height and the column's, within its margins.
  int column_height() const;

  std::vector<QLayoutItem*> rows_;
};

}  // namespace veltrix::ui
