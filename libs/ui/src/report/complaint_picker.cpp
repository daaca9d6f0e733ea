// The complaint menu.

#include "veltrix/ui/report/complaint_picker.hpp"

#include <QtGui/QResizeEvent>
#include <QtWidgets/QStyleOptionToolButton>
#include <QtWidgets/QStylePainter>
#include <algorithm>

#include "user_locale.hpp"
#include "veltrix/appmodel/knowledge/knowledge_model.hpp"
#include "veltrix/ui/report/complaint_texts.hpp"

namespace veltrix::ui {

ComplaintPicker::ComplaintPicker(QWidget* parent) : QToolButton(parent), menu_(new QMenu(this)) {
  setObjectName(QStringLiteral("complaintPicker"));
  setAutoRaise(true);
  setPopupMode(QToolButton::InstantPopup);
  setToolButtonStyle(Qt::ToolButtonTextOnly);
  // As wide as the names where the report has the room, narrower (the names
  // elided) where it has not.
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  explain();
  setMenu(menu_);
  divider_ = menu_->addSeparator();
  clear_ = menu_->addAction(tr("Clear Complaint"));
  clear_->setObjectName(QStringLiteral("clearComplaint"));
  connect(clear_, &QAction::triggered, this, [this] {
    // A copy: the owner may pass new inputs (and callbacks) while it runs.
    if (auto clear = on_clear_) clear();
  });
}

void ComplaintPicker::set_inputs(const std::vector<session::SymptomName>& options,
                                 const std::vector<findings::symptom::Symptom>& chosen,
                                 std::function<void(findings::symptom::Symptom)> on_toggle,
                                 std::function<void()> on_clear) {
  on_toggle_ = std::move(on_toggle);
  on_clear_ = std::move(on_clear);
  chosen_ = chosen;
  if (options != options_) {
    // The checks are made again only when the offer changes, never from
    // inside a check's own signal (a toggle does not change the offer).
    options_ = options;
    for (QAction* action : symptom_actions_) {
      menu_->removeAction(action);
      action->deleteLater();
    }
    symptom_actions_.clear();
    for (const auto& option : options_) {
      auto* action = new QAction(QString::fromStdString(option.name.text()), menu_);
      action->setCheckable(true);
      const std::string_view token = findings::symptom::json_name(option.symptom);
      action->setObjectName(QStringLiteral("symptom-") +
                            QString::fromUtf8(token.data(), static_cast<qsizetype>(token.size())));
      const auto symptom = option.symptom;
      connect(action, &QAction::triggered, this, [this, symptom] {
        if (auto toggle = on_toggle_) toggle(symptom);
        show_chosen();
      });
      menu_->insertAction(divider_, action);
      symptom_actions_ << action;
    }
  }
  show_chosen();
}

void ComplaintPicker::show_chosen() {
  for (std::size_t i = 0; i < options_.size(); ++i) {
    const bool on = std::find(chosen_.begin(), chosen_.end(), options_[i].symptom) != chosen_.end();
    symptom_actions_[static_cast<qsizetype>(i)]->setChecked(on);
  }
  divider_->setVisible(!chosen_.empty());
  clear_->setVisible(!chosen_.empty());
  const QString names = complaint_names(options_, chosen_, user_locale_tag());
  setText(names);
  setAccessibleName(names);
  explain();
  update();
}

void ComplaintPicker::explain() {
  const QString why =
      tr("What the customer says is wrong. The report shows what explains it first, and the unit "
         "keeps it "
         "on its next visit.");
  // Cut names are read whole in the tooltip, above what the menu is for.
  setToolTip(shown_text() == text() ? why : text() + QStringLiteral("\n\n") + why);
}

int ComplaintPicker::frame_width() const {
  // Measured as the button measures its text for its size.
  return std::max(0, QToolButton::sizeHint().width() - fontMetrics().size(Qt::TextShowMnemonic, text()).width());
}

QSize ComplaintPicker::minimumSizeHint() const {
  // About a dozen letters and the ellipsis: enough to tell the names apart.
  const QSize whole = QToolButton::sizeHint();
  const int least = frame_width() + fontMetrics().horizontalAdvance(QString(12, QLatin1Char('x')) + QChar(0x2026));
  return {std::min(whole.width(), least), whole.height()};
}

QString ComplaintPicker::shown_text() const {
  // As wide as it asks: the whole names, as the button itself draws them.
  if (width() >= QToolButton::sizeHint().width()) return text();
  const int room = width() - frame_width();
  return fontMetrics().elidedText(text(), Qt::ElideRight, std::max(0, room));
}

void ComplaintPicker::paintEvent(QPaintEvent*) {
  QStylePainter painter(this);
  QStyleOptionToolButton option;
  initStyleOption(&option);
  option.text = shown_text();
  painter.drawComplexControl(QStyle::CC_ToolButton, option);
}

void ComplaintPicker::resizeEvent(QResizeEvent* event) {
  QToolButton::resizeEvent(event);
  explain();
}

}  // namespace veltrix::ui
