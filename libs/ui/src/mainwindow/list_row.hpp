#pragma once
// ListRow: a row of the fixture list that keeps the height its delegate
// measured it at: the list asks every row's height again at each of its
// layouts, and a line or rig of many units lays out on each of their
// changes. Any change to the row's data forgets the height. GUI thread.

#include <QtGui/QStandardItem>

#include "veltrix/ui/mainwindow/fixture_list_model.hpp"

namespace veltrix::ui {

class ListRow final : public QStandardItem {
 public:
  static constexpr int kType = QStandardItem::UserType + 42;
  using QStandardItem::QStandardItem;
  int type() const override { return kType; }
  void setData(const QVariant& value, int role) override {
    kept_ = {};
    QStandardItem::setData(value, role);
  }
  FixtureListModel::KeptHeight kept_;
  bool finding_ = false;  // a finding's row: its flags are those of every finding's row
};

// A row of `kind` (a ListRowKind or RigRowKind, as int) showing `text`, not editable.
inline QStandardItem* make_list_row(int kind, const QString& text, bool selectable) {
  auto* row = new ListRow(text);
  row->setData(kind, FixtureListModel::KindRole);
  row->setEditable(false);
  row->setSelectable(selectable);
  return row;
}

}  // namespace veltrix::ui
