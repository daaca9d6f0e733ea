// Help topic addresses, hit tags and the route of a help link.

#include "veltrix/ui/help/help_address.hpp"

namespace veltrix::ui {
namespace {

// Takes help addresses of the form topic#anchor apart, builds them from search hits, and sorts the
// links of a help page by scheme. The functions keep no state: the search menu and the help window
// act on what they return.
QStringList address_parts(const QString& address) {
  return address.split(QLatin1Char('#'), Qt::SkipEmptyParts).mid(0, 2);
}

}  // namespace

QString topic_id(const QString& address) {
  const QStringList parts = address_parts(address);
  return parts.isEmpty() ? QString() : parts.front();
}

std::optional<QString> topic_anchor(const QString& address) {
  // At most two parts: what follows a second "#" belongs to the anchor's part.
  const QStringList parts = address.split(QLatin1Char('#'), Qt::SkipEmptyParts);
  if (parts.size() != 2) return std::nullopt;
  return parts[1];
}

QString hit_tag(const help::search::Hit& hit) {
  QString tag = QString::fromStdString(hit.id);
  if (hit.anchor) tag += QLatin1Char('#') + QString::fromStdString(*hit.anchor);
  return tag;
}

QString menu_title(const help::search::Hit& hit) {
  const QString title = QString::fromStdString(hit.title);
  if (!hit.heading) return title;
  return QString::fromStdString(*hit.heading) + QStringLiteral(" \u2014 ") + title;
}

LinkRoute route_link(const QUrl& url, bool clicked) {
  if (url.isEmpty()) return {};
  const QString scheme = url.scheme();
  if (scheme.isEmpty() || scheme == QLatin1String("about")) return {LinkRoute::Kind::Stay, {}};
  // Drops the five characters of "help:", so "help:report#device-state" follows to
  // "report#device-state".
  if (scheme == QLatin1String("help"))
    return {LinkRoute::Kind::Follow, url.toString().mid(5)};
  // The browser is for https links the reader clicked; other schemes, and https without a click,
  // get the default route below.
  if (scheme == QLatin1String("https") && clicked) return {LinkRoute::Kind::OpenInBrowser, {}};
  return {};
}

}  // namespace veltrix::ui
