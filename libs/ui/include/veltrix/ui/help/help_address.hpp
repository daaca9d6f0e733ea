#pragma once
// Help topic addresses: a page id, optionally followed by "#" and the id of
// an element of the page ("report#the-header"); a search hit's tag is such
// an address. And the route of a link clicked in a help page.

#include <optional>

#include <QtCore/QString>
#include <QtCore/QUrl>

#include "veltrix/help/search/hit.hpp"

namespace veltrix::ui {

// The page id: the first non-empty part around "#"; empty when none.
QString topic_id(const QString& address);
// The element id: the second part when there are exactly two non-empty parts.
std::optional<QString> topic_anchor(const QString& address);
// The hit's id, with "#" and its anchor when it has one.
QString hit_tag(const help::search::Hit& hit);
// The Help menu's title of a hit: "heading — page title", or the page title.
QString menu_title(const help::search::Hit& hit);

// What becomes of a link in a help page.
struct LinkRoute {
  enum class Kind { Stay, Follow, OpenInBrowser, Ignore };
  Kind kind = Kind::Ignore;
  QString topic;  // Follow: the topic address after "help:"

  friend bool operator==(const LinkRoute&, const LinkRoute&) = default;
};
// "help:" links follow a topic, a clicked "https" link opens the browser,
// jumps within the page stay; everything else is ignored.
LinkRoute route_link(const QUrl& url, bool clicked);

}  // namespace veltrix::ui
