#pragma once
// ReportSection: one boxed section of a unit's report: a box whose label row
// holds the title (headline font) and, when given, the count in the
// secondary colour; its content is a leading-aligned column with 6 pixels
// between items. It never collapses and has no controls of its own: the
// report decides whether it shows. GUI thread.

#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QVBoxLayout>
#include <cstddef>
#include <optional>

namespace veltrix::ui {

class ReportSection final : public QGroupBox {
  Q_OBJECT

 public:
  explicit ReportSection(const QString& title, QWidget* parent = nullptr);

  void set_title(const QString& title);
  void set_count(std::optional<std::size_t> count);
  QString title_text() const { return title_->text(); }
  // The count as shown; none while no count is shown.
  std::optional<std::size_t> count() const { return count_value_; }
  // Where the section's content goes.
  QVBoxLayout* content() const { return content_; }

 private:
  QLabel* title_;
  QLabel* count_;
  std::optional<std::size_t> count_value_;
  QVBoxLayout* content_;
};

}  // namespace veltrix::ui
