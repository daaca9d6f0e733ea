// Rows let go: taken out of the model at once (its views hear one removal,
// and indexes kept on them go invalid), freed over later turns a batch at a
// time, never in the turn that takes them out, and whatever is left freed
// when the holder goes.

#include "veltrix/ui/toolbox/rows_let_go.hpp"

#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QPersistentModelIndex>
#include <QtGui/QStandardItemModel>
#include <QtTest/QSignalSpy>
#include <memory>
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
    // A row with rows of its own goes with them.
    for (int child = 0; child < 3; ++child)
      header->child(7)->appendRow(new CountedItem(QStringLiteral("inner"), &gone));
  }
};

TEST(RowsLetGo, TakesEveryRowOutAtOnceAndFreesThemABatchATurn) {
  Section section;
  const QPersistentModelIndex kept(section.model.indexFromItem(section.header->child(5)));
  const QPersistentModelIndex inner(section.model.indexFromItem(section.header->child(7)->child(1)));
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
  EXPECT_FALSE(inner.isValid());
  EXPECT_EQ(section.gone, 0) << "nothing is freed in the turn that takes the rows out";
  EXPECT_TRUE(let_go.holding());

  std::vector<int> freed_by_turn;
  for (int turns = 0; let_go.holding() && turns < 100; ++turns) {
    const int before = section.gone;
    QCoreApplication::processEvents();
    if (section.gone != before) freed_by_turn.push_back(section.gone - before);
  }
  EXPECT_FALSE(let_go.holding());
  EXPECT_EQ(section.gone, Section::kRows + 3);
  ASSERT_GE(freed_by_turn.size(), 3u);
  for (int freed : freed_by_turn) EXPECT_LE(freed, static_cast<int>(RowsLetGo::kFreedPerTurn) + 3);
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
  EXPECT_EQ(section.gone, Section::kRows + 3);
  EXPECT_EQ(*kept_gone, 1500);
  // An empty section is nothing to let go.
  RowsLetGo let_go;
  let_go.take_all(section.model, *section.header);
  let_go.keep(std::vector<Counted>{});
  EXPECT_FALSE(let_go.holding());
}

}  // namespace rows_let_go_test
}  // namespace veltrix::ui
