#pragma once
// Report parts: the small views a line's report is built of.
// UniverseSection: a titled block (the title in the headline font, then its
// items kSpacing apart). UniverseFindingRow: one finding: its severity dot, its wrapped
// text and, when a help topic explains it, a help button; it can show
// another finding in place, and draw itself as it shows where it is not
// shown (the room of the rows not made yet draws one it keeps). TwinRow: a unit
// also listed on another universe (a fault-coloured warning mark, the
// manufacturer's name, the UID and where it was listed first).

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include <QtGui/QPainter>
#include <QtWidgets/QVBoxLayout>
#include <QtWidgets/QWidget>

#include "veltrix/findings/assess/finding.hpp"

namespace veltrix::ui {

class FindingHelpButton;
class SeverityDot;
class WrappedLabel;

class UniverseSection final : public QWidget {
  Q_OBJECT

 public:
  UniverseSection(const QString& title, QWidget* parent = nullptr);
  // How far apart its title and items stand.
  static constexpr int kSpacing = 8;
  void add(QWidget* item);
  // `item` put in at `at` of the items (a deleted item leaves on its own).
  void insert(int at, QWidget* item);
  // `made` in the place of `item`, which is deleted.
  void replace(QWidget* item, QWidget* made);

 private:
  QVBoxLayout* column_;
};

class UniverseFindingRow final : public QWidget {
  Q_OBJECT

 public:
  // `open_help` is given the finding's help topic address.
  UniverseFindingRow(const findings::assess::Finding& finding, std::function<void(const QString&)> open_help,
             QWidget* parent = nullptr);

  // Shows `finding` in place of the one it showed.
  void show_finding(const findings::assess::Finding& finding);
  // Draws its parts as they show at their places, the painter at its top
  // left: the same pixels as its parts' own paints, shown or not.
  void draw(QPainter& painter) const;
  // Its height at `width`, as its layout gives it, worked out without
  // asking its text's preferred and least sizes (each lays the text out
  // anew after a change of finding): the text is the row's width less the
  // dot's and the help mark's. Narrow, the layout is asked.
  int height_for(int width) const;
  // Where its help button stands; empty without one.
  QRect help_rect() const;
  // The help topic that explains the finding; none for most.
  static std::optional<QString> help_topic(const findings::assess::Finding& finding);

 private:
  std::function<void(const QString&)> open_help_;
  SeverityDot* dot_ = nullptr;
  WrappedLabel* text_ = nullptr;
  FindingHelpButton* help_ = nullptr;
  QString topic_;
};

class TwinRow final : public QWidget {
  Q_OBJECT

 public:
  TwinRow(const std::string& uid, std::optional<std::uint16_t> first, QWidget* parent = nullptr);
};

}  // namespace veltrix::ui
