#pragma once
// HelpMenuSearch: the search field at the top of the Help menu. Typing lists
// the help's hits for the text (at most `limit`, in the engine's order),
// titled "heading — page title" or the page title; choosing one asks the
// router for its topic and opens the help window; "Show All Help Topics"
// hands the text to the help window's own search. GUI thread.

#include <functional>
#include <vector>

#include <QtCore/QObject>

#include "veltrix/ui/help/help_router.hpp"
#include "veltrix/ui/help/help_source.hpp"

class QMenu;
class QLineEdit;
class QAction;

namespace veltrix::ui {

class HelpMenuSearch final : public QObject {
  Q_OBJECT

 public:
  using Open = std::function<void()>;

  HelpMenuSearch(const HelpSource& source, HelpRouter& router, int limit = 10, QObject* parent = nullptr);

  // The action that opens the help window, replacing any given before.
  void register_open(Open open) { open_ = std::move(open); }
  // Puts the search field at the top of `menu`; the hits follow it.
  void install(QMenu* menu);

  std::vector<help::search::Hit> items(const QString& text) const;
  void perform(const help::search::Hit& hit);
  void show_all(const QString& text);
  // The actions listed for the text now: one per hit, then "Show All Help Topics".
  const std::vector<QAction*>& listed() const { return listed_; }
  QLineEdit* field() const { return field_; }

 private:
  void list(const QString& text);

  const HelpSource& source_;
  HelpRouter& router_;
  int limit_;
  Open open_;
  QMenu* menu_ = nullptr;
  QLineEdit* field_ = nullptr;
  std::vector<QAction*> listed_;
};

}  // namespace veltrix::ui
