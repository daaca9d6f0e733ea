// Symbol icons: the SVG resources recoloured and rendered.

#include "veltrix/ui/toolbox/symbol_icon.hpp"

#include <QtCore/QEvent>
#include <QtCore/QFile>
#include <QtCore/QHash>
#include <QtGui/QFontMetrics>
#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <QtGui/QRegion>
#include <QtSvg/QSvgRenderer>
#include <QtWidgets/QAbstractButton>
#include <algorithm>

#include "veltrix/ui/toolbox/text_size_root.hpp"

namespace veltrix::ui {
namespace {

QString resource_of(const QString& symbol) { return QStringLiteral(":/symbols/%1.svg").arg(symbol); }

}  // namespace

bool has_symbol(const QString& symbol) { return !symbol.isEmpty() && QFile::exists(resource_of(symbol)); }

namespace {

// Drawings are asked for again and again with the same few names, colours
// and sizes (every refresh of a bar sets its buttons' icons), and rendering
// an SVG costs far more than looking one up: each drawing is rendered once
// and shared. The caches only grow with the distinct requests, and are
// emptied whole should that ever reach a few hundred. GUI thread only, as
// pixmaps are.
constexpr int kSymbolCacheCap = 512;

struct SymbolKey {
  QString symbol;
  QRgb colour;
  int side;
  qreal ratio;
  bool operator==(const SymbolKey&) const = default;
};

size_t qHash(const SymbolKey& key, size_t seed = 0) {
  return qHashMulti(seed, key.symbol, key.colour, key.side, key.ratio);
}

template <class Value>
class SymbolCache {
 public:
  template <class Make>
  Value get(const SymbolKey& key, Make&& make) {
    if (const auto found = entries_.constFind(key); found != entries_.constEnd()) return *found;
    if (entries_.size() >= kSymbolCacheCap) entries_.clear();
    Value value = make();
    entries_.insert(key, value);
    return value;
  }

 private:
  QHash<SymbolKey, Value> entries_;
};

// By colour.
QHash<QRgb, int>& renders() {
  static QHash<QRgb, int> counts;
  return counts;
}

// Qt's painter hands a translucent fill of more than 95 spans (a row of an
// antialiased edge is several) to its shared pool in stripes and the
// painting thread waits for them: a symbol in a translucent colour, or with
// translucent parts, waited so at 48 pixels. Drawn a few rows at a time
// under a clip, no fill has that many. The clip is never a rectangle: it
// takes a pixel of the band's top row as well, a column apart from the
// drawing (a pixel beside it would join the row into one rectangle), cut
// off after. Under a rectangular clip the painter writes lines no wider
// than a pixel (a 1.8-wide stroke at 13 pixels) with a quicker writer of
// its own, which comes out a level off on some of their pixels; under any
// other clip it writes them as with none, and the drawing is the plain
// one's to the pixel.
constexpr int kBandRows = 4;

QImage draw_in_bands(QSvgRenderer& renderer, int side, qreal opacity) {
  QImage drawn(side + 2, side, QImage::Format_ARGB32_Premultiplied);
  drawn.fill(Qt::transparent);
  {
    QPainter painter(&drawn);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(opacity);
    for (int top = 0; top < side; top += kBandRows) {
      QRegion band(0, top, side, std::min(kBandRows, side - top));
      band += QRect(side + 1, top, 1, 1);
      painter.setClipRegion(band);
      renderer.render(&painter, QRectF(0, 0, side, side));
    }
  }
  // A copy holds the pixels alone, not the painter's buffers (the
  // rasteriser's and the stroker's, some 18 KiB a drawing), and a kept
  // drawing lives for the program's life.
  return drawn.copy(0, 0, side, side);
}

QPixmap render_symbol(const QString& symbol, const QColor& colour, int side, qreal device_ratio) {
  QFile file(resource_of(symbol));
  if (symbol.isEmpty() || !file.open(QIODevice::ReadOnly)) return {};
  ++renders()[colour.rgba()];
  QByteArray svg = file.readAll();
  svg.replace("\"#000\"", ("\"" + colour.name(QColor::HexRgb) + "\"").toLatin1());
  QSvgRenderer renderer(svg);
  const int pixels = qRound(side * device_ratio);
  QPixmap pixmap = QPixmap::fromImage(draw_in_bands(renderer, pixels, colour.alphaF()));
  pixmap.setDevicePixelRatio(device_ratio);
  return pixmap;
}

}  // namespace

QPixmap symbol_pixmap(const QString& symbol, const QColor& colour, int side, qreal device_ratio) {
  static SymbolCache<QPixmap> pixmaps;
  return pixmaps.get({symbol, colour.rgba(), side, device_ratio},
                     [&] { return render_symbol(symbol, colour, side, device_ratio); });
}

QIcon symbol_icon(const QString& symbol, const QColor& colour) {
  static SymbolCache<QIcon> icons;
  return icons.get({symbol, colour.rgba(), 0, 0}, [&] {
    QIcon icon;
    for (int side : {16, 24, 32, 48}) {
      const QPixmap pixmap = symbol_pixmap(symbol, colour, side);
      if (!pixmap.isNull()) icon.addPixmap(pixmap);
    }
    return icon;
  });
}

int symbol_renders(const QColor& colour) { return renders().value(colour.rgba()); }

PaletteColour palette_role(QPalette::ColorRole role) {
  return [role](const QPalette& palette) { return palette.color(role); };
}

PaletteColour severity_mark(SeverityColour kind) {
  return [kind](const QPalette& palette) { return severity_colour(kind, palette); };
}

namespace {

constexpr const char* kIconFollower = "symbolIconFollower";

// Draws a button's symbol icon again as the button's palette changes.
class SymbolIconFollower final : public QObject {
 public:
  SymbolIconFollower(QAbstractButton* button, QString symbol, PaletteColour colour)
      : QObject(button), button_(button), symbol_(std::move(symbol)), colour_(std::move(colour)) {
    setObjectName(kIconFollower);
    button->installEventFilter(this);
    apply();
  }
  // In the palette's active colours: the icon's own disabled look is the
  // icon's to draw (a button disabled as its icon was drawn had kept a
  // grey symbol once enabled).
  void apply() {
    QPalette palette = button_->palette();
    palette.setCurrentColorGroup(QPalette::Active);
    button_->setIcon(symbol_icon(symbol_, colour_(palette)));
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == button_ && event->type() == QEvent::PaletteChange) apply();
    return false;
  }

 private:
  QAbstractButton* button_;
  QString symbol_;
  PaletteColour colour_;
};

}  // namespace

void follow_symbol_icon(QAbstractButton* button, const QString& symbol, PaletteColour colour) {
  // A button given another symbol keeps only the latest.
  for (QObject* before : button->findChildren<QObject*>(QString::fromLatin1(kIconFollower), Qt::FindDirectChildrenOnly)) delete before;
  new SymbolIconFollower(button, symbol, std::move(colour));
}

SymbolImage::SymbolImage(QString symbol, std::optional<QColor> colour, int side, QWidget* parent)
    : QLabel(parent), symbol_(std::move(symbol)), colour_(colour), side_(side) {
  start(side);
}

SymbolImage::SymbolImage(QString symbol, PaletteColour colour, int side, QWidget* parent)
    : QLabel(parent), symbol_(std::move(symbol)), colour_of_(std::move(colour)), side_(side) {
  start(side);
}

void SymbolImage::start(int side) {
  setFixedSize(side, side);
  redraw();
  follow_text_scale(this, [this, side](double scale) {
    if (!owner_sizes_) apply_side(side_for_text(side, scale));
  });
}

void SymbolImage::set_symbol(const QString& symbol, std::optional<QColor> colour) {
  symbol_ = symbol;
  colour_ = colour;
  colour_of_ = {};
  redraw();
}

void SymbolImage::set_symbol(const QString& symbol, PaletteColour colour) {
  symbol_ = symbol;
  colour_.reset();
  colour_of_ = std::move(colour);
  redraw();
}

void SymbolImage::set_side(int side) {
  owner_sizes_ = true;
  apply_side(side);
}

void SymbolImage::apply_side(int side) {
  if (side == side_) return;
  side_ = side;
  setFixedSize(side, side);
  redraw();
}

void SymbolImage::follow_line_of(ScaledFont font, int least_width) {
  owner_sizes_ = true;
  follow_text_scale(this, [this, font, least_width](double scale) {
    apply_side(QFontMetrics(font.font(scale)).height());
    if (least_width > width()) setFixedWidth(least_width);
  });
}

void SymbolImage::changeEvent(QEvent* event) {
  QLabel::changeEvent(event);
  if (event->type() == QEvent::PaletteChange && !colour_) redraw();
}

void SymbolImage::redraw() {
  const QColor colour = colour_ ? *colour_ : colour_of_ ? colour_of_(palette()) : palette().color(QPalette::WindowText);
  setPixmap(symbol_pixmap(symbol_, colour, side_, devicePixelRatioF()));
}

}  // namespace veltrix::ui
