/*
 * Turns ids and addresses into padded text, ties widget widths to the text scale and converts a
 * small part of inline Markdown to HTML. Both width setters hand a callback to follow_text_scale
 * and take their limit from scaled_width_within, which also looks at the screen. markdown_label
 * puts the converted text in a QLabel, sends its links to the caller's function and adds an event
 * filter that lays the text out again when the palette changes.
 */
#include "veltrix/ui/toolbox/sheet_formats.hpp"

#include <QtCore/QEvent>
#include <QtGui/QFontMetrics>
#include <QtWidgets/QLabel>
#include <algorithm>
#include <cmath>

#include "veltrix/ui/toolbox/text_size_root.hpp"
#include "veltrix/ui/toolbox/window_fit.hpp"

namespace veltrix::ui {

// Four digits are the least, not the most: 0x1a gives 0x001A, and 0x12345 keeps its five. The
// prefix is added after toUpper, so its x stays small.
QString hex4(std::uint32_t id) { return QStringLiteral("0x") + QStringLiteral("%1").arg(id, 4, 16, QLatin1Char('0')).toUpper(); }

QString hex8(quint32 id) {
  return QStringLiteral("0x") + QStringLiteral("%1").arg(id, 8, 16, QLatin1Char('0')).toUpper();
}

QString address3(int address) { return QStringLiteral("%1").arg(address, 3, 10, QLatin1Char('0')); }

int scaled_width_within(const QWidget* widget, int points, double scale) {
  // Never wider than its screen less a window's frame and margins: a page
  // of a window at a large desktop font and text size had scrolled sideways.
  constexpr int kBeside = 160;
  const QRect room = screen_room(widget);
  const int wanted = side_for_text(points, scale);
  // An empty room sets no limit. A room 1000 wide allows 840; one 100 wide would give -60, which
  // the outer max raises to 1.
  return room.isEmpty() ? wanted : std::max(1, std::min(wanted, room.width() - kBeside));
}

void fix_scaled_width(QWidget* widget, int points) {
  follow_text_scale(widget,
                    [widget, points](double scale) { widget->setFixedWidth(scaled_width_within(widget, points, scale)); });
}

void cap_scaled_width(QWidget* widget, int points, int least) {
  widget->setSizePolicy(QSizePolicy::Expanding, widget->sizePolicy().verticalPolicy());
  follow_text_scale(widget, [widget, points, least](double scale) {
    const int most = scaled_width_within(widget, points, scale);
    const int characters = least * QFontMetrics(ScaledFont{TextStyle::Body}.font(scale)).averageCharWidth();
    // Held to the maximum, since Qt lets a minimum win over a smaller maximum: with 320 for the
    // characters and 300 allowed, both become 300.
    widget->setMinimumWidth(std::min(most, characters));
    widget->setMaximumWidth(most);
  });
}

// Scans left to right; a mark without its partner stays as plain text. Link labels, bold and
// italic go through this function again, so marks nest, while code is only escaped.
QString markdown_inline_html(const QString& markdown) {
  QString html;
  qsizetype i = 0;
  const qsizetype n = markdown.size();
  while (i < n) {
    const QChar c = markdown.at(i);
    if (c == QLatin1Char('[')) {
      const qsizetype label_end = markdown.indexOf(QLatin1String("]("), i + 1);
      const qsizetype link_end = label_end < 0 ? -1 : markdown.indexOf(QLatin1Char(')'), label_end + 2);
      if (label_end > i && link_end > label_end) {
        const QString label = markdown.mid(i + 1, label_end - i - 1);
        const QString address = markdown.mid(label_end + 2, link_end - label_end - 2);
        // Both values go into one arg call, so a %2 inside the address is not taken for a
        // placeholder.
        html += QStringLiteral("<a href=\"%1\">%2</a>")
                    .arg(address.toHtmlEscaped(), markdown_inline_html(label));
        i = link_end + 1;
        continue;
      }
    } else if (c == QLatin1Char('*') && i + 1 < n && markdown.at(i + 1) == QLatin1Char('*')) {
      const qsizetype end = markdown.indexOf(QLatin1String("**"), i + 2);
      // An empty pair is not bold. A failed pair puts out one star and the next is tried anew: two
      // stars, an a and one star give a plain star, then an italic a.
      if (end > i + 2) {
        html += QStringLiteral("<b>%1</b>").arg(markdown_inline_html(markdown.mid(i + 2, end - i - 2)));
        i = end + 2;
        continue;
      }
    } else if (c == QLatin1Char('*')) {
      const qsizetype end = markdown.indexOf(QLatin1Char('*'), i + 1);
      if (end > i + 1) {
        html += QStringLiteral("<i>%1</i>").arg(markdown_inline_html(markdown.mid(i + 1, end - i - 1)));
        i = end + 1;
        continue;
      }
    } else if (c == QLatin1Char('`')) {
      const qsizetype end = markdown.indexOf(QLatin1Char('`'), i + 1);
      if (end > i + 1) {
        html += QStringLiteral("<code>%1</code>").arg(markdown.mid(i + 1, end - i - 1).toHtmlEscaped());
        i = end + 1;
        continue;
      }
    }
    html += QString(c).toHtmlEscaped();
    ++i;
  }
  return html;
}

// Returns nullopt when no filled pair of backticks is found, even if characters were escaped on
// the way, so the caller can tell that the text holds no code.
std::optional<QString> code_marks_html(const QString& text) {
  QString html;
  bool marked = false;
  qsizetype i = 0;
  while (i < text.size()) {
    if (text.at(i) == QLatin1Char('`')) {
      const qsizetype end = text.indexOf(QLatin1Char('`'), i + 1);
      if (end > i + 1) {
        html += QStringLiteral("<code>%1</code>").arg(text.mid(i + 1, end - i - 1).toHtmlEscaped());
        marked = true;
        i = end + 1;
        continue;
      }
    }
    html += QString(text.at(i)).toHtmlEscaped();
    ++i;
  }
  if (!marked) return std::nullopt;
  return html;
}

namespace {

// A rich text's links take their colour from the look in use when the text
// is laid out, and keep it: at a look the desktop changes to while the label
// shows, its text is laid out again.
class LinksFollowTheLook final : public QObject {
 public:
  // The label is also the parent, so the filter is deleted with it.
  explicit LinksFollowTheLook(QLabel* label) : QObject(label), label_(label) { label->installEventFilter(this); }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == label_ && event->type() == QEvent::PaletteChange) {
      const QString text = label_->text();
      // QLabel ignores a text equal to the one it holds, so it is emptied first.
      label_->setText(QString());
      label_->setText(text);
    }
    return false;
  }

 private:
  QLabel* label_;
};

}  // namespace

QLabel* markdown_label(const QString& markdown, std::function<void(const QUrl&)> open, QWidget* parent) {
  auto* label = new QLabel(markdown_inline_html(markdown), parent);
  new LinksFollowTheLook(label);
  label->setTextFormat(Qt::RichText);
  label->setWordWrap(true);
  // If the label opened links itself, it would not emit linkActivated for them and open would not
  // be called.
  label->setOpenExternalLinks(false);
  label->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
  QObject::connect(label, &QLabel::linkActivated, label, [open = std::move(open)](const QString& link) {
    if (open) open(QUrl(link));
  });
  return label;
}

}  // namespace veltrix::ui
