#pragma once
// HelpWindow: the content of the "help" window. Left, the topic list (or,
// while the search field holds more than spaces, the search hits) with the
// "Show every platform" switch; right, the chosen page in a QTextBrowser that
// opens no link itself and loads no resource: "help:" links choose another
// topic, clicked "https" links open the browser, others do nothing. The
// engine's headings carry ids, so an address's anchor scrolls to its element.
// Takes the router's orders when first shown and as they arrive.

#include <functional>
#include <optional>
#include <vector>

#include <QtCore/QUrl>
#include <QtWidgets/QWidget>

#include "veltrix/ui/help/help_router.hpp"
#include "veltrix/ui/help/help_source.hpp"

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QSplitter;
class QStackedWidget;
class QTextBrowser;

namespace veltrix::ui {

class HelpWindow final : public QWidget {
  Q_OBJECT

 public:
  using OpenUrl = std::function<void(const QUrl&)>;
  HelpWindow(const HelpSource& source, HelpRouter& router, OpenUrl open_url, QWidget* parent = nullptr);

  const std::optional<QString>& selection() const { return selection_; }
  bool searching() const;
  QTextBrowser* page() const { return page_; }
  // Routes a link of the page as a click would.
  void follow_link(const QUrl& url);

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void take_orders();
  // The topics and the page share the window's width, each a readable line at least.
  void share_room();
  void set_query(const QString& query);
  void select(std::optional<QString> address);
  void refresh_list();
  void refresh_page();

  const HelpSource& source_;
  HelpRouter& router_;
  OpenUrl open_url_;
  QString query_;
  bool show_all_ = false;
  std::optional<QString> selection_;
  std::vector<help::TopicInfo> topics_;
  std::vector<help::search::Hit> hits_;
  std::optional<std::string> loaded_html_;
  std::optional<QString> loaded_anchor_;
  bool shown_ = false;
  bool refreshing_ = false;

  QSplitter* splitter_;
  QWidget* sidebar_;
  QLineEdit* search_;
  QListWidget* list_;
  QCheckBox* show_all_box_;
  QStackedWidget* detail_;
  QLabel* placeholder_;
  QTextBrowser* page_;
};

}  // namespace veltrix::ui
