// Rows let go: taken out of the model at once (its views hear one removal,
// and indexes kept on them go invalid), freed over later turns a batch at a
// time, never in the turn that takes them out, and whatever is left freed
// when the holder goes; rows holding rows of their own removed as usual,
// the current row among those rows told as it goes; over generated
// sections, what a view and a selection hear is what `removeRows` tells.

#include "veltrix/ui/toolbox/rows_let_go.hpp"

#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QItemSelectionModel>
#include <QtCore/QPersistentModelIndex>
#include <QtGui/QStandardItemModel>
#include <QtTest/QSignalSpy>
#include <QtWidgets/QTreeView>
#include <memory>
#include <ostream>
#include <random>
#include <vector>

namespace veltrix::ui {
namespace rows_let_go_test {

// An item that counts its own going.
class CountedItem final : public QStandardItem {
 public:
  CountedItem(const QString& text, int* gone) : QStandardItem(text), gone_(gone) {}
  ~CountedItem() override { ++*gone_; }

 private:
  int* gone_;
};

struct Counted {
  std::shared_ptr<int> gone;
  Counted(const Counted&) = delete;
  Counted(Counted&& other) noexcept = default;
  explicit Counted(std::shared_ptr<int> count) : gone(std::move(count)) {}
  ~Counted() {
    if (gone) ++*gone;
  }
};

struct Section {
  static constexpr int kRows = 2500;
  QStandardItemModel model;
  QStandardItem* header = new QStandardItem(QStringLiteral("Line"));
  int gone = 0;

  Section() {
    model.appendRow(header);
    for (int row = 0; row < kRows; ++row)
      header->appendRow(new CountedItem(QString::number(row), &gone));
  }
  // Row 7 given rows of its own.
  void nest() {
    for (int child = 0; child < 3; ++child)
      header->child(7)->appendRow(new CountedItem(QStringLiteral("inner"), &gone));
  }
};

TEST(RowsLetGo, TakesEveryRowOutAtOnceAndFreesThemABatchATurn) {
  Section section;
  const QPersistentModelIndex kept(section.model.indexFromItem(section.header->child(5)));
  QSignalSpy removing(&section.model, &QAbstractItemModel::rowsAboutToBeRemoved);
  QSignalSpy removed(&section.model, &QAbstractItemModel::rowsRemoved);
  QSignalSpy changed(&section.model, &QAbstractItemModel::dataChanged);
  const QModelIndex parent = section.model.indexFromItem(section.header);

  RowsLetGo let_go;
  let_go.take_all(section.model, *section.header);
  EXPECT_EQ(section.header->rowCount(), 0);
  ASSERT_EQ(removing.count(), 1);
  ASSERT_EQ(removed.count(), 1);
  EXPECT_EQ(removed[0][0].value<QModelIndex>(), parent);
  EXPECT_EQ(removed[0][1].toInt(), 0);
  EXPECT_EQ(removed[0][2].toInt(), Section::kRows - 1);
  EXPECT_EQ(changed.count(), 0) << "the views hear the rows go, not each one change";
  EXPECT_FALSE(kept.isValid());
  EXPECT_EQ(section.gone, 0) << "nothing is freed in the turn that takes the rows out";
  EXPECT_TRUE(let_go.holding());

  std::vector<int> freed_by_turn;
  for (int turns = 0; let_go.holding() && turns < 100; ++turns) {
    const int before = section.gone;
    QCoreApplication::processEvents();
    if (section.gone != before) freed_by_turn.push_back(section.gone - before);
  }
  EXPECT_FALSE(let_go.holding());
  EXPECT_EQ(section.gone, Section::kRows);
  ASSERT_GE(freed_by_turn.size(), 3u);
  for (int freed : freed_by_turn) EXPECT_LE(freed, static_cast<int>(RowsLetGo::kFreedPerTurn));
  // The section takes new rows as any other.
  section.header->appendRow(new QStandardItem(QStringLiteral("again")));
  EXPECT_EQ(section.header->rowCount(), 1);
}

TEST(RowsLetGo, WhatIsLeftIsFreedWhenItGoes) {
  Section section;
  auto kept_gone = std::make_shared<int>(0);
  {
    RowsLetGo let_go;
    let_go.take_all(section.model, *section.header);
    std::vector<Counted> shown;
    for (int row = 0; row < 1500; ++row) shown.emplace_back(kept_gone);
    let_go.keep(std::move(shown));
    EXPECT_EQ(*kept_gone, 0);
    EXPECT_EQ(section.gone, 0);
  }
  EXPECT_EQ(section.gone, Section::kRows);
  EXPECT_EQ(*kept_gone, 1500);
  // An empty section is nothing to let go.
  RowsLetGo let_go;
  let_go.take_all(section.model, *section.header);
  let_go.keep(std::vector<Counted>{});
  EXPECT_FALSE(let_go.holding());
}

// What the views and a selection heard of a removal.
struct Heard {
  int removing, removed, changed, current, selected;
  bool current_valid;
  bool operator==(const Heard&) const = default;
  friend void PrintTo(const Heard& h, std::ostream* out) {
    *out << "removing " << h.removing << ", removed " << h.removed << ", changed " << h.changed << ", current "
         << h.current << ", selected " << h.selected << ", current valid " << h.current_valid;
  }
};

// The section's rows removed plainly or let go: rows alone, with no index
// kept on them (as a holder takes them), or one holding rows of its own, one
// of which is a selection's current and selected row.
struct Removal {
  Heard heard;
  int gone;
  bool holding;
};
Removal remove_section(bool let_go_them, bool nested) {
  Section section;
  if (nested) section.nest();
  QItemSelectionModel selection(&section.model);
  if (nested)
    selection.setCurrentIndex(section.model.indexFromItem(section.header->child(7)->child(1)),
                              QItemSelectionModel::ClearAndSelect);
  QSignalSpy removing(&section.model, &QAbstractItemModel::rowsAboutToBeRemoved);
  QSignalSpy removed(&section.model, &QAbstractItemModel::rowsRemoved);
  QSignalSpy changed(&section.model, &QAbstractItemModel::dataChanged);
  QSignalSpy current(&selection, &QItemSelectionModel::currentChanged);
  QSignalSpy selected(&selection, &QItemSelectionModel::selectionChanged);
  RowsLetGo let_go;
  if (let_go_them)
    let_go.take_all(section.model, *section.header);
  else
    section.header->removeRows(0, section.header->rowCount());
  EXPECT_EQ(section.header->rowCount(), 0);
  return Removal{Heard{static_cast<int>(removing.count()), static_cast<int>(removed.count()),
                       static_cast<int>(changed.count()), static_cast<int>(current.count()),
                       static_cast<int>(selected.count()), selection.currentIndex().isValid()},
                 section.gone, let_go.holding()};
}

TEST(RowsLetGo, TheViewsAndTheSelectionHearWhatAPlainRemovalTellsThem) {
  for (bool nested : {false, true}) {
    SCOPED_TRACE(nested ? "a row holding rows of its own" : "rows alone");
    const Removal plain = remove_section(false, nested), let_go = remove_section(true, nested);
    EXPECT_EQ(let_go.heard, plain.heard);
    if (nested) {
      EXPECT_EQ(let_go.gone, Section::kRows + 3) << "rows holding rows are removed and freed as usual";
      EXPECT_FALSE(let_go.holding);
    } else {
      EXPECT_EQ(let_go.gone, 0);
      EXPECT_TRUE(let_go.holding);
    }
  }
}

// A section generated from `seed` (rows, columns, rows holding rows of
// their own, other sections around it, a view on the model and, where a
// row holds rows, the current row), its rows removed plainly or let go.
struct Generated {
  Heard heard;
  int freed;     // once the events after have run
  int rows_now;  // the model's rows left, every level
  bool operator==(const Generated&) const = default;
};
int rows_under(const QStandardItemModel& model, const QModelIndex& parent) {
  int count = 0;
  for (int row = 0; row < model.rowCount(parent); ++row) count += 1 + rows_under(model, model.index(row, 0, parent));
  return count;
}
Generated remove_generated(unsigned seed, bool let_go_them) {
  std::mt19937 pick(seed);
  const auto upto = [&](int most) { return static_cast<int>(pick() % static_cast<unsigned>(most + 1)); };
  QStandardItemModel model;
  int gone = 0;
  const int before = upto(2), after = upto(2);
  for (int at = 0; at < before; ++at) model.appendRow(new CountedItem(QStringLiteral("before"), &gone));
  auto* header = new CountedItem(QStringLiteral("section"), &gone);
  model.appendRow(header);
  for (int at = 0; at < after; ++at) model.appendRow(new CountedItem(QStringLiteral("after"), &gone));
  const int rows = upto(3) == 0 ? upto(3) : upto(2500), columns = 1 + upto(2);
  const bool nested = rows > 0 && upto(2) == 0;
  for (int row = 0; row < rows; ++row) {
    QList<QStandardItem*> cells;
    for (int column = 0; column < columns; ++column)
      cells.append(new CountedItem(QString::number(row * 10 + column), &gone));
    header->appendRow(cells);
  }
  std::vector<int> holding;
  if (nested)
    for (int each = 1 + upto(3); each > 0; --each) {
      const int row = upto(rows - 1);
      holding.push_back(row);
      for (int child = upto(4); child >= 0; --child)
        header->child(row)->appendRow(new CountedItem(QStringLiteral("inner"), &gone));
    }
  QTreeView view;
  view.setModel(&model);
  view.expandAll();
  if (nested) {
    QStandardItem* held = header->child(holding[pick() % holding.size()]);
    const QModelIndex chosen =
        upto(1) == 0 ? model.indexFromItem(held->child(0)) : model.indexFromItem(header->child(upto(rows - 1)));
    view.selectionModel()->setCurrentIndex(chosen, QItemSelectionModel::ClearAndSelect);
  }
  QSignalSpy removing(&model, &QAbstractItemModel::rowsAboutToBeRemoved);
  QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
  QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
  QSignalSpy current(view.selectionModel(), &QItemSelectionModel::currentChanged);
  QSignalSpy selected(view.selectionModel(), &QItemSelectionModel::selectionChanged);
  RowsLetGo let_go;
  if (let_go_them)
    let_go.take_all(model, *header);
  else if (header->rowCount() > 0)
    header->removeRows(0, header->rowCount());
  Generated out{Heard{static_cast<int>(removing.count()), static_cast<int>(removed.count()),
                      static_cast<int>(changed.count()), static_cast<int>(current.count()),
                      static_cast<int>(selected.count()), view.selectionModel()->currentIndex().isValid()},
                0, rows_under(model, QModelIndex())};
  for (int turns = 0; let_go.holding() && turns < 100; ++turns) QCoreApplication::processEvents();
  out.freed = gone;
  return out;
}

TEST(RowsLetGo, GeneratedSectionsGoAsAPlainRemovalOfThemDoes) {
  for (unsigned seed = 1; seed <= 60; ++seed) {
    SCOPED_TRACE(seed);
    const Generated plain = remove_generated(seed, false), let_go = remove_generated(seed, true);
    EXPECT_EQ(let_go.heard, plain.heard);
    EXPECT_EQ(let_go.freed, plain.freed);
    EXPECT_EQ(let_go.rows_now, plain.rows_now);
  }
}

}  // namespace rows_let_go_test
}  // namespace veltrix::ui
