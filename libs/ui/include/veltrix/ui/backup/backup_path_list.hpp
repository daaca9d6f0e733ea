#pragma once
// The backup sheet's lists of paths: a softly shaded, rounded box of paths
// (monospaced, selectable), each with an optional note under it, as tall as
// its rows but never taller than 130 points (it scrolls beyond); the titled
// list of what was left out, each path with the sentence saying why; and a
// one-line label that shortens a long path in the middle, never at its ends.
// GUI thread.

#include <vector>

#include <QtWidgets/QLabel>
#include <QtWidgets/QScrollArea>

#include "veltrix/stores/backup/manifest.hpp"

namespace veltrix::ui {

struct PathRow {
  QString path;
  QString note;  // empty: none
};

inline constexpr int kPathListMostHeight = 130;

// The box; objectName "backupPathList".
QScrollArea* backup_path_list(const std::vector<PathRow>& rows, QWidget* parent);
// The title over the box of the skipped paths with their reasons.
QWidget* backup_left_out(const QString& title, const std::vector<stores::backup::Skipped>& skipped,
                         QWidget* parent);

// A path on one line, shortened in the middle to the width it is given,
// the whole path in its tooltip and its `fullText` property.
class ElidedPathLabel final : public QLabel {
  Q_OBJECT
  Q_PROPERTY(QString fullText READ full_text)

 public:
  explicit ElidedPathLabel(const QString& path, QWidget* parent = nullptr);
  QString full_text() const { return path_; }
  void set_path(const QString& path);
  QSize minimumSizeHint() const override;
  QSize sizeHint() const override;

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void elide();
  QString path_;
};

}  // namespace veltrix::ui
