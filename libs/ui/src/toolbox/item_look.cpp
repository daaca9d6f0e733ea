// The colours of a view's items, worked out again as the view's palette changes.

#include "veltrix/ui/toolbox/item_look.hpp"

#include <QtCore/QEvent>
#include <QtCore/QPersistentModelIndex>
#include <QtGui/QBrush>
#include <QtGui/QIcon>
#include <QtWidgets/QAbstractItemView>
#include <functional>
#include <utility>
#include <vector>

namespace veltrix::ui {
namespace {

constexpr const char* kItemLookFollower = "itemLookFollower";

// A view's followed items, each a role and how its value comes from the
// palette. An item gone from the model (a row removed) or given another
// value since (a cell filled anew, another item in its place) is let go at
// the next change, so that it is never coloured for what stood there before.
class ItemLookFollower final : public QObject {
 public:
  using Value = std::function<QVariant(const QPalette&)>;

  explicit ItemLookFollower(QAbstractItemView* view) : QObject(view), view_(view) {
    setObjectName(QString::fromLatin1(kItemLookFollower));
    view->installEventFilter(this);
  }

  static ItemLookFollower* of(QAbstractItemView* view) {
    if (auto* known = view->findChild<ItemLookFollower*>(QString::fromLatin1(kItemLookFollower),
                                                         Qt::FindDirectChildrenOnly))
      return known;
    return new ItemLookFollower(view);
  }

  void follow(const QModelIndex& index, int role, Value value) {
    if (!index.isValid()) return;
    for (Followed& known : followed_)
      if (known.index == index && known.role == role) {
        known.value = std::move(value);
        apply(known);
        return;
      }
    followed_.push_back({QPersistentModelIndex(index), role, std::move(value), {}});
    apply(followed_.back());
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == view_ && event->type() == QEvent::PaletteChange) {
      std::erase_if(followed_, [](const Followed& item) {
        return !item.index.isValid() || !same(item.index.data(item.role), item.given);
      });
      for (Followed& item : followed_) apply(item);
    }
    return false;
  }

 private:
  struct Followed {
    QPersistentModelIndex index;
    int role;
    Value value;
    QVariant given;  // what was set last
  };

  // Icons compare by what they draw; other values by their own comparison.
  static bool same(const QVariant& a, const QVariant& b) {
    if (a.metaType() == QMetaType::fromType<QIcon>() && b.metaType() == QMetaType::fromType<QIcon>())
      return a.value<QIcon>().cacheKey() == b.value<QIcon>().cacheKey();
    return a == b;
  }

  void apply(Followed& item) const {
    auto* model = const_cast<QAbstractItemModel*>(item.index.model());
    item.given = item.value(view_->palette());
    model->setData(item.index, item.given, item.role);
    // The model may keep the value as it stores it (a colour for a brush).
    item.given = item.index.data(item.role);
  }

  QAbstractItemView* view_;
  std::vector<Followed> followed_;
};

}  // namespace

void follow_item_icon(QAbstractItemView* view, const QModelIndex& index, const QString& symbol, PaletteColour colour) {
  ItemLookFollower::of(view)->follow(index, Qt::DecorationRole, [symbol, colour = std::move(colour)](const QPalette& palette) {
    return QVariant(symbol_icon(symbol, colour(palette)));
  });
}

void follow_item_text(QAbstractItemView* view, const QModelIndex& index, PaletteColour colour) {
  ItemLookFollower::of(view)->follow(index, Qt::ForegroundRole, [colour = std::move(colour)](const QPalette& palette) {
    return QVariant(QBrush(colour(palette)));
  });
}

}  // namespace veltrix::ui
