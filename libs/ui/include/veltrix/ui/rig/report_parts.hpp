#pragma once
// Report parts: the small views a line's report is built of.
// UniverseSection: a titled block (the title in the headline font, then its
// items 8 apart). UniverseFindingRow: one finding: its severity dot, its wrapped
// text and, when a help topic explains it, a help button. TwinRow: a unit
// also listed on another universe (a fault-coloured warning mark, the
// manufacturer's name, the UID and where it was listed first).

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include <QtWidgets/QVBoxLayout>
#include <QtWidgets/QWidget>

#include "veltrix/findings/assess/finding.hpp"

namespace veltrix::ui {

class UniverseSection final : public QWidget {
  Q_OBJECT

 public:
  UniverseSection(const QString& title, QWidget* parent = nullptr);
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
};

class TwinRow final : public QWidget {
  Q_OBJECT

 public:
  TwinRow(const std::string& uid, std::optional<std::uint16_t> first, QWidget* parent = nullptr);
};

}  // namespace veltrix::ui
