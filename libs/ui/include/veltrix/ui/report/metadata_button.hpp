#pragma once
// MetadataButton: the metadata cell of one parameter row. With the unit's
// description it is a link-style button ("v{n}", or "JSON" without a
// version) whose every press opens or closes a popover: a popup frame with
// the readable summary (when the description was interpreted), a divider
// and the document itself, read-only, monospaced and selectable, in a view
// that scrolls both ways (at least 360 × 200, first 480 × 420). A click
// outside closes the popover and sets `showing` back, so the next press
// opens it again. With only a version it is the plain "v{n}"; else empty.
// GUI thread.

#include <QtWidgets/QFrame>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QWidget>

#include "veltrix/findings/snapshot/param_info.hpp"

namespace veltrix::ui {

// The popup frame; says when it hides, however it was closed.
class MetadataPopover final : public QFrame {
  Q_OBJECT

 public:
  MetadataPopover(const findings::snapshot::ParamInfo& param, QWidget* parent);

  static constexpr QSize kLeast{360, 200};
  static constexpr QSize kFirst{480, 420};

 Q_SIGNALS:
  void hidden();

 protected:
  void hideEvent(QHideEvent* event) override;
};

class MetadataButton final : public QWidget {
  Q_OBJECT

 public:
  explicit MetadataButton(findings::snapshot::ParamInfo param, QWidget* parent = nullptr);

  bool showing() const { return showing_; }
  // The button; null when the cell is text or empty.
  QPushButton* button() const { return button_; }
  // The popover while it exists (made at the first press).
  MetadataPopover* popover() const { return popover_; }

 private:
  void toggle();

  findings::snapshot::ParamInfo param_;
  bool showing_ = false;
  QPushButton* button_ = nullptr;
  MetadataPopover* popover_ = nullptr;
};

}  // namespace veltrix::ui
