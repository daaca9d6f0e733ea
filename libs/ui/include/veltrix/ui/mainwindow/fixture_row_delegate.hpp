#pragma once
// FixtureRowDelegate: draws the rows of the fixture list: section headers,
// finding and unresolved rows (a severity dot and the finding's text,
// wrapped, a long one cut to its first lines with the whole text as its
// tooltip), the line row, and each unit's row as fixture_row_look says: the
// top line (dot, patch on a rig, title, state mark, identify mark) and the
// lines under it. Each region of a unit row has its own tooltip; a finding
// with a help topic has its help button, which asks for that topic. A unit
// row draws the look its list worked out (FixtureListModel keeps it up to
// the model), and is measured again only when that look, its width or the
// text scale changed; a row of its list keeps its height with the row, until
// the row's data changes. The fonts are made once per text scale.

#include <QtCore/QHash>
#include <QtWidgets/QStyledItemDelegate>
#include <memory>

#include "veltrix/ui/mainwindow/fixture_list_model.hpp"

namespace veltrix::ui {

class FixtureRowDelegate final : public QStyledItemDelegate {
  Q_OBJECT

 public:
  explicit FixtureRowDelegate(FixtureRowSources sources, QObject* parent = nullptr);
  ~FixtureRowDelegate() override;

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                 const QModelIndex& index) override;

  bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;
  // Where a finding row's help button is, in the row's rect `rect`.
  static QRect help_button(const QRect& rect, double scale = 1.0);

  // The tooltip of the unit row `index` at `pos` (in the row's rect `rect`,
  // laid out at `scale`); empty where there is none.
  QString tooltip_at(const QModelIndex& index, const QRect& rect, const QPoint& pos,
                     double scale = 1.0) const;
  // The whole text of the finding or unresolved row `index` where the row,
  // `width` wide at `scale`, shows it cut short (its tooltip); empty where it
  // shows all of it.
  QString finding_cut_short(const QModelIndex& index, int width, double scale = 1.0) const;

  // How often the unit row `id` (its UID) was measured for its height.
  int times_measured(const QString& id) const { return measured_.value(id).measures; }
  // How many texts were cut to their room, at the present text scale.
  int texts_elided() const;
  // How many finding texts were wrapped to measure their rows, at the present text scale.
  int texts_wrapped() const;
  // How many row heights were worked out rather than taken as their rows kept them.
  int heights_worked_out() const { return heights_worked_out_; }
  // How many row heights were asked, kept or worked out.
  int heights_asked() const { return heights_asked_; }

  // The fonts a row draws in, and their metrics, at one text scale in one
  // desktop font.
  struct Fonts;

 Q_SIGNALS:
  // A finding's help button was pressed.
  void help_requested(const QString& address);

 private:
  // The unit row's look: its list's, or worked out from the sources for a row of another list.
  const FixtureListModel::UnitLook& look_of(const QModelIndex& index) const;
  const Fonts& fonts(double scale) const;
  // The height of the row `index` at `width` and `scale`, measured.
  int measure_height(const QModelIndex& index, int width, double scale) const;
  bool finding_tooltip(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                       const QModelIndex& index) const;

  // A unit row's height as last measured, and for what.
  struct Measured {
    QString look;  // the row's LookRole
    int width = 0;
    double scale = 0;
    int height = 0;
    int measures = 0;
  };

  FixtureRowSources sources_;
  mutable FixtureListModel::UnitLook worked_out_;
  mutable std::unique_ptr<Fonts> fonts_;
  // How many desktop fonts the rows were drawn in: a change of the desktop's
  // font makes every row measured anew.
  mutable int desktop_fonts_ = 0;
  mutable QHash<QString, Measured> measured_;
  mutable int heights_worked_out_ = 0;
  mutable int heights_asked_ = 0;
};

}  // namespace veltrix::ui
