// TextSizeCommands: the three View menu items of the text scale.

#include "veltrix/ui/shell/text_size_commands.hpp"

#include <QtCore/QEvent>
#include <QtGui/QAction>
#include <QtGui/QKeySequence>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMenu>
#include <QtWidgets/QWidget>
#include <cmath>

#include "veltrix/appmodel/core_actions.hpp"
#include "veltrix/appmodel/core_facts.hpp"
#include "veltrix/ui/toolbox/text_size.hpp"

namespace veltrix::ui {
namespace {

const int kLast = static_cast<int>(kTextSteps.size()) - 1;

// The windows whose keys the items answer: ordinary windows and dialogs,
// not menus (whose actions are their items) nor tooltips.
bool takes_the_keys(const QWidget* widget) {
  if (!widget->isWindow() || qobject_cast<const QMenu*>(widget)) return false;
  const Qt::WindowType type = widget->windowType();
  return type == Qt::Window || type == Qt::Dialog || type == Qt::Sheet;
}

}  // namespace

TextSizeCommands::TextSizeCommands(const appmodel::CoreFacts& facts, appmodel::CoreActions& actions,
                                   QObject* parent)
    : QObject(parent),
      facts_(facts),
      actions_(actions),
      bigger_(new QAction(tr("Bigger"), this)),
      smaller_(new QAction(tr("Smaller"), this)),
      actual_(new QAction(tr("Actual Size"), this)) {
  bigger_->setObjectName(QStringLiteral("textBigger"));
  smaller_->setObjectName(QStringLiteral("textSmaller"));
  actual_->setObjectName(QStringLiteral("textActualSize"));
  bigger_->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Plus), QKeySequence(Qt::CTRL | Qt::Key_Equal)});
  smaller_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Minus));
  actual_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_0));
  connect(bigger_, &QAction::triggered, this, [this] {
    const int step = nearest_step(stored_scale());
    if (step < kLast) store(kTextSteps[step + 1]);
  });
  connect(smaller_, &QAction::triggered, this, [this] {
    const int step = nearest_step(stored_scale());
    if (step > 0) store(kTextSteps[step - 1]);
  });
  connect(actual_, &QAction::triggered, this, [this] { store(1.0); });
  // A scale stored from anywhere (these items included) moves the enabling.
  connect(&facts_, &appmodel::CoreFacts::text_scale_changed, this, &TextSizeCommands::update_enabling);
  update_enabling();
  // The main window's menu bar holds the keys only while that window is
  // active; a sheet blocks it and another window is not it. Each window
  // holds the same three items, so their keys act wherever the keyboard is.
  qApp->installEventFilter(this);
  for (QWidget* window : QApplication::topLevelWidgets())
    if (takes_the_keys(window)) window->addActions({bigger_, smaller_, actual_});
}

TextSizeCommands::~TextSizeCommands() { qApp->removeEventFilter(this); }

bool TextSizeCommands::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Show && watched->isWidgetType()) {
    auto* widget = static_cast<QWidget*>(watched);
    if (takes_the_keys(widget) && !widget->actions().contains(bigger_))
      widget->addActions({bigger_, smaller_, actual_});
  }
  return false;
}

double TextSizeCommands::stored_scale() const {
  const std::optional<double> stored = facts_.text_scale();
  if (!stored || !std::isfinite(*stored) || *stored <= 0) return 1.0;
  return *stored;
}

void TextSizeCommands::store(double scale) { actions_.store_text_scale(scale); }

void TextSizeCommands::update_enabling() {
  const double scale = stored_scale();
  const int step = nearest_step(scale);
  bigger_->setEnabled(step < kLast);
  smaller_->setEnabled(step > 0);
  actual_->setEnabled(scale != 1.0);
}

}  // namespace veltrix::ui
