// HelpMenuSearch: the Help menu's search field and its hits.

#include "veltrix/ui/help/help_menu_search.hpp"

#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QWidgetAction>

#include "veltrix/ui/help/help_address.hpp"

namespace veltrix::ui {

// Puts a search field at the top of a menu and lists matching help topics under it. Each change of
// the text replaces the earlier entries with at most limit_ hits and one entry for the whole
// search; blank text leaves none. Choosing an entry puts an order in the router and then calls
// open_ if it is set.
HelpMenuSearch::HelpMenuSearch(const HelpSource& source, HelpRouter& router, int limit, QObject* parent)
    : QObject(parent), source_(source), router_(router), limit_(limit) {}

void HelpMenuSearch::install(QMenu* menu) {
  menu_ = menu;
  auto* action = new QWidgetAction(menu);
  field_ = new QLineEdit(menu);
  field_->setObjectName(QStringLiteral("helpMenuSearch"));
  field_->setPlaceholderText(tr("Search"));
  action->setDefaultWidget(field_);
  QAction* first = menu->actions().isEmpty() ? nullptr : menu->actions().front();
  menu->insertAction(first, action);
  connect(field_, &QLineEdit::textChanged, this, &HelpMenuSearch::list);
}

std::vector<help::search::Hit> HelpMenuSearch::items(const QString& text) const {
  auto hits = source_.search(text.toStdString(), false);
  if (static_cast<int>(hits.size()) > limit_) hits.resize(static_cast<std::size_t>(limit_));
  return hits;
}

void HelpMenuSearch::perform(const help::search::Hit& hit) {
  // The order goes in before open_ runs, so a help window shown by it finds the order waiting.
  router_.set_request(hit_tag(hit));
  if (open_) open_();
}

void HelpMenuSearch::show_all(const QString& text) {
  router_.set_query(text);
  if (open_) open_();
}

void HelpMenuSearch::list(const QString& text) {
  for (QAction* action : listed_) {
    if (menu_) menu_->removeAction(action);
    action->deleteLater();
  }
  listed_.clear();
  if (text.trimmed().isEmpty()) return;
  QAction* after = nullptr;
  if (menu_) {
    const auto actions = menu_->actions();
    // The action after the search field, fixed before the entries go in: each is inserted in front
    // of it, which keeps them in hit order. Null, when the field stands alone, appends.
    after = actions.size() > 1 ? actions[1] : nullptr;
  }
  auto add = [&](const QString& title, std::function<void()> run) {
    auto* action = new QAction(title, this);
    connect(action, &QAction::triggered, this, std::move(run));
    if (menu_) menu_->insertAction(after, action);
    listed_.push_back(action);
  };
  for (const auto& hit : items(text)) add(menu_title(hit), [this, hit] { perform(hit); });
  add(tr("Show All Help Topics"), [this, text] { show_all(text); });
}

}  // namespace veltrix::ui
