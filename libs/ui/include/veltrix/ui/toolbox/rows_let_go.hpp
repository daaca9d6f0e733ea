#pragma once
// RowsLetGo: rows taken out of an item model at once and freed a batch per
// turn of the event loop afterwards. A crowded line's section holds
// thousands of finding rows, each a handful of heap blocks: freeing them in
// the turn that takes them out holds the GUI thread past a frame. Taken
// out, they belong to no model, so nothing reaches them again but this.
// GUI thread.
//
//   RowsLetGo let_go;
//   let_go.take_all(model, *section);  // the views hear one removal
//   let_go.keep(std::move(shown));     // what the rows showed goes with them

#include <QtCore/QTimer>
#include <algorithm>
#include <cstddef>
#include <deque>
#include <iterator>
#include <memory>
#include <vector>

class QStandardItem;
class QStandardItemModel;

namespace veltrix::ui {

class RowsLetGo {
 public:
  static constexpr std::size_t kFreedPerTurn = 1000;

  RowsLetGo();

  // Every row under `parent` (an item of `model`) out of the model, told to
  // its views as one removal, and freed over the next turns; removed and
  // freed at once when a row holds rows of its own. No index may be kept on
  // the rows (a persistent index: a view's current or hovered row, a
  // selection's): each taken out goes invalid with no word to its holder,
  // so a model that keeps one removes those rows as usual.
  void take_all(QStandardItemModel& model, QStandardItem& parent);
  // `rows` freed over the next turns, kFreedPerTurn a turn.
  template <class T>
  void keep(std::vector<T> rows);
  // Whether anything is still to be freed.
  bool holding() const { return !held_.empty(); }

 private:
  void hold(std::shared_ptr<void> batch);
  void free_one_batch();

  std::deque<std::shared_ptr<void>> held_;  // freed front first
  QTimer turn_;
};

template <class T>
void RowsLetGo::keep(std::vector<T> rows) {
  for (std::size_t at = 0; at < rows.size(); at += kFreedPerTurn) {
    const auto first = rows.begin() + static_cast<std::ptrdiff_t>(at);
    const auto last = rows.begin() + static_cast<std::ptrdiff_t>(std::min(rows.size(), at + kFreedPerTurn));
    hold(std::make_shared<std::vector<T>>(std::make_move_iterator(first), std::make_move_iterator(last)));
  }
}

}  // namespace veltrix::ui
