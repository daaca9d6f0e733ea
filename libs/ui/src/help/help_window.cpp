// HelpWindow: topics, search, the page and its links.

#include "veltrix/ui/help/help_window.hpp"

#include <QtGui/QFontMetrics>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QSplitter>
#include <QtWidgets/QStackedWidget>
#include <QtWidgets/QTextBrowser>
#include <QtWidgets/QVBoxLayout>
#include <algorithm>

#include "veltrix/ui/help/help_address.hpp"
#include "veltrix/ui/toolbox/text_size_root.hpp"

namespace veltrix::ui {
namespace {

// Shows a list of help topics or search hits beside the page of the chosen one. The typed text, a
// picked row, a followed link and the router's orders all end in query_, hits_ and selection_,
// from which refresh_list and refresh_page rebuild the two sides. Code that changes this state has
// to call the matching refresh itself. Nothing is loaded before the window is first shown; orders
// given earlier wait in the router until then. This role holds the address of a row.
constexpr int kAddressRole = Qt::UserRole;

// A page browser that fetches nothing: images and style sheets the page
// names stay out, and no link is opened by the browser itself.
class HelpBrowser final : public QTextBrowser {
 public:
  using QTextBrowser::QTextBrowser;
  QVariant loadResource(int, const QUrl&) override { return {}; }
};

QString row_text(const QString& title, const std::optional<std::string>& heading, const QString& snippet,
                 const std::optional<std::string>& reason) {
  QStringList lines{title};
  if (heading) lines << QString::fromStdString(*heading);
  if (!snippet.isEmpty()) lines << snippet;
  if (reason) lines << QString::fromStdString(*reason);
  return lines.join(QLatin1Char('\n'));
}

}  // namespace

HelpWindow::HelpWindow(const HelpSource& source, HelpRouter& router, OpenUrl open_url, QWidget* parent)
    : QWidget(parent), source_(source), router_(router), open_url_(std::move(open_url)) {
  auto* splitter = new QSplitter(this);
  splitter_ = splitter;
  auto* sidebar = new QWidget(splitter);
  sidebar_ = sidebar;
  auto* side = new QVBoxLayout(sidebar);
  search_ = new QLineEdit(sidebar);
  search_->setObjectName(QStringLiteral("helpSearch"));
  search_->setPlaceholderText(tr("Search Help"));
  search_->setClearButtonEnabled(true);
  list_ = new QListWidget(sidebar);
  list_->setObjectName(QStringLiteral("helpTopics"));
  list_->setSelectionMode(QAbstractItemView::SingleSelection);
  list_->setWordWrap(true);
  show_all_box_ = new QCheckBox(tr("Show every platform"), sidebar);
  show_all_box_->setObjectName(QStringLiteral("helpShowAll"));
  scale_font(show_all_box_, ScaledFont{TextStyle::Caption});
  side->addWidget(search_);
  side->addWidget(list_, 1);
  side->addWidget(show_all_box_);

  detail_ = new QStackedWidget(splitter);
  placeholder_ = new QLabel(tr("Choose a Topic"), detail_);
  placeholder_->setObjectName(QStringLiteral("helpPlaceholder"));
  placeholder_->setAlignment(Qt::AlignCenter);
  placeholder_->setTextFormat(Qt::PlainText);
  page_ = new HelpBrowser(detail_);
  page_->setObjectName(QStringLiteral("helpPage"));
  page_->setOpenLinks(false);
  page_->setOpenExternalLinks(false);
  detail_->addWidget(placeholder_);
  detail_->addWidget(page_);
  splitter->setStretchFactor(1, 1);
  // Again once the texts have their fonts at the new size.
  follow_text_scale(splitter, [this](double) { QMetaObject::invokeMethod(this, [this] { share_room(); }, Qt::QueuedConnection); });
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(splitter);

  // textEdited reports the user's typing only. The setText and clear calls in take_orders and
  // follow_link therefore do not come back through set_query, and those methods update query_ and
  // hits_ themselves.
  connect(search_, &QLineEdit::textEdited, this, &HelpWindow::set_query);
  connect(show_all_box_, &QCheckBox::toggled, this, [this](bool on) {
    show_all_ = on;
    topics_ = source_.topics(show_all_);
    hits_ = source_.search(query_.toStdString(), show_all_);
    refresh_list();
    refresh_page();
  });
  connect(list_, &QListWidget::currentItemChanged, this, [this](QListWidgetItem* item) {
    // Rebuilding the list changes its current item too, and without refreshing_ that would
    // overwrite the selection. The row that says nothing matches carries no address and selects
    // nothing.
    if (refreshing_ || !item || !item->data(kAddressRole).isValid()) return;
    select(item->data(kAddressRole).toString());
  });
  connect(page_, &QTextBrowser::anchorClicked, this, &HelpWindow::follow_link);
  connect(&router_, &HelpRouter::orders_changed, this, [this] {
    if (shown_) take_orders();
  });
}

bool HelpWindow::searching() const {
  // Spaces and tabs around the text do not make a search; line ends never reach the field.
  return !query_.trimmed().isEmpty();
}

void HelpWindow::share_room() {
  const double scale = text_scale_of(this);
  // The topics 220 wide at least beside the 13-pixel body, as much wider as
  // the text, but no more than 20 of their characters; the page a readable
  // line of 30 of its own at least (at a large desktop font and text size
  // the topics' least had left the page a column of broken words).
  const int topics_least = std::min(side_for_text(220, scale), 20 * QFontMetrics(list_->font()).averageCharWidth());
  const int page_least = 30 * QFontMetrics(page_->font()).averageCharWidth();
  sidebar_->setMinimumWidth(topics_least);
  detail_->setMinimumWidth(page_least);
  const int room = splitter_->width() - splitter_->handleWidth();
  // The inner max keeps the upper bound from falling below the lower, which std::clamp requires.
  // With leasts of 220 and 240 in a room of 400, the bounds are 220 and max(220, 160) = 220, so
  // the topics get 220 and the page asks for its 240.
  const int topics = std::clamp(side_for_text(280, scale), topics_least, std::max(topics_least, room - page_least));
  splitter_->setSizes({topics, std::max(page_least, room - topics)});
}

void HelpWindow::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // Later shows keep the reader's topic, search and splitter position.
  if (shown_) return;
  shown_ = true;
  share_room();
  topics_ = source_.topics(show_all_);
  take_orders();
  // Comes after take_orders, so the first topic is only the fallback when no order chose one.
  if (!selection_ && !topics_.empty()) selection_ = QString::fromStdString(topics_.front().id);
  refresh_list();
  refresh_page();
}

// The query is taken before the request, so when both wait the request wins: it clears the search
// and sets its own address.
void HelpWindow::take_orders() {
  if (const auto query = router_.query()) {
    query_ = *query;
    search_->setText(query_);
    hits_ = source_.search(query_.toStdString(), show_all_);
    // A search without hits leaves the page that was open.
    if (!hits_.empty()) selection_ = hit_tag(hits_.front());
    // Clearing an order makes the router signal again, which enters take_orders anew before this
    // call goes on. That ends because the order is already gone; the inner call may also serve a
    // waiting request.
    router_.set_query(std::nullopt);
  }
  if (const auto request = router_.request()) {
    query_.clear();
    search_->clear();
    selection_ = *request;
    router_.set_request(std::nullopt);
  }
  refresh_list();
  refresh_page();
}

// Only the list follows the typing; the page stays until a row is picked.
void HelpWindow::set_query(const QString& query) {
  query_ = query;
  hits_ = source_.search(query_.toStdString(), show_all_);
  refresh_list();
}

void HelpWindow::select(std::optional<QString> address) {
  selection_ = std::move(address);
  refresh_page();
}

void HelpWindow::follow_link(const QUrl& url) {
  const LinkRoute route = route_link(url, true);
  switch (route.kind) {
    case LinkRoute::Kind::Follow:
      // Ending the search brings the topic list back, where the followed page can be highlighted.
      query_.clear();
      search_->clear();
      selection_ = route.topic;
      refresh_list();
      refresh_page();
      break;
    case LinkRoute::Kind::OpenInBrowser:
      if (open_url_) open_url_(url);
      break;
    case LinkRoute::Kind::Stay:
      // A link within the page only scrolls; the selection stays as it was.
      if (url.hasFragment()) page_->scrollToAnchor(url.fragment());
      break;
    case LinkRoute::Kind::Ignore:
      break;
  }
}

void HelpWindow::refresh_list() {
  refreshing_ = true;
  list_->clear();
  // Not searching, rows stand for pages: a selection with an anchor highlights its page.
  const QString current = !selection_ ? QString() : searching() ? *selection_ : topic_id(*selection_);
  if (searching()) {
    if (hits_.empty()) {
      auto* line = new QListWidgetItem(tr("No topic matches \u201C%1\u201D.").arg(query_), list_);
      // Enabled but not selectable, as it is a message and not a topic.
      line->setFlags(Qt::ItemIsEnabled);
      line->setForeground(palette().color(QPalette::PlaceholderText));
    }
    for (const auto& hit : hits_) {
      auto* item = new QListWidgetItem(
          row_text(QString::fromStdString(hit.title), hit.heading, QString::fromStdString(hit.snippet), hit.reason),
          list_);
      item->setData(kAddressRole, hit_tag(hit));
    }
  } else {
    for (const auto& topic : topics_) {
      auto* item = new QListWidgetItem(row_text(QString::fromStdString(topic.title), {}, {}, topic.reason), list_);
      item->setData(kAddressRole, QString::fromStdString(topic.id));
    }
  }
  // Without a search, "looks-broken#wont-move" highlights the row "looks-broken"; in a search the
  // whole tag has to match. An empty current is ruled out because a row without an address also
  // reads as empty.
  for (int i = 0; i < list_->count(); ++i)
    if (list_->item(i)->data(kAddressRole).toString() == current && !current.isEmpty())
      list_->setCurrentRow(i);
  refreshing_ = false;
}

void HelpWindow::refresh_page() {
  // Asked anew each time, as show_all_ can decide whether the topic has a page; without one the
  // placeholder shows.
  const std::optional<std::string> html =
      selection_ ? source_.page(topic_id(*selection_).toStdString(), show_all_) : std::nullopt;
  if (!html) {
    detail_->setCurrentWidget(placeholder_);
    loaded_html_.reset();
    return;
  }
  detail_->setCurrentWidget(page_);
  const std::optional<QString> anchor = topic_anchor(*selection_);
  // The page is set again only when its HTML differs. Going from "report#the-header" to
  // "report#device-state" just scrolls, and the same page with the same anchor keeps the reader's
  // place.
  if (loaded_html_ != html) {
    loaded_html_ = html;
    page_->setHtml(QString::fromStdString(*html));
  } else if (loaded_anchor_ == anchor) {
    return;
  }
  loaded_anchor_ = anchor;
  if (anchor)
    page_->scrollToAnchor(*anchor);
  else
    page_->verticalScrollBar()->setValue(0);
}

}  // namespace veltrix::ui
