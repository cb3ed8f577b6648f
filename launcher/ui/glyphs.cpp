/*
 * Paints the program's small pictures with QPainter instead of loading image files. Each drawing
 * starts from a transparent pixmap; glyphs and the window icon place their shapes as fractions of
 * the side, so one recipe serves several sizes, while the codec switch has a fixed size in pixels.
 * The icon builders draw a separate pixmap per size and collect them in one QIcon. Pixmaps need a
 * running QApplication, so none of this may be called before it exists.
 */
#include "launcher/ui/glyphs.h"

#include <QPainter>
#include <QPainterPath>

namespace qorv::ui {
namespace {

QPixmap Blank(int width, int height) {
  QPixmap pixmap(width, height);
  // A new pixmap holds undefined pixels, so it must be filled before shapes are laid over it.
  pixmap.fill(Qt::transparent);
  return pixmap;
}

// A triangle pointing right that fills the height of the box. fillPath takes its own colour and
// leaves the painter's pen and brush as they were.
void DrawPlay(QPainter& p, QRectF box, QColor colour) {
  QPainterPath path;
  path.moveTo(box.left(), box.top());
  path.lineTo(box.right(), box.center().y());
  path.lineTo(box.left(), box.bottom());
  path.closeSubpath();
  p.fillPath(path, colour);
}

// Six corners given as fractions of the side s; at 16 pixels the top one lies at (8.8, 0.8). The
// pen and brush set here stay on the painter afterwards.
void DrawBolt(QPainter& p, double s) {
  QPolygonF bolt{{0.55 * s, 0.05 * s}, {0.2 * s, 0.55 * s}, {0.45 * s, 0.55 * s},
                 {0.35 * s, 0.95 * s}, {0.8 * s, 0.4 * s},  {0.55 * s, 0.4 * s}};
  p.setPen(QPen(QColor(120, 60, 0), 1));
  p.setBrush(QColor(255, 190, 0));
  p.drawPolygon(bolt);
}

}  // namespace

// Each enumerator has its own case that sets the pen and brush it needs. There is no default, so a
// glyph added to the enum without a case here would come out as an empty transparent square.
QPixmap GlyphPixmap(Glyph glyph, int size) {
  QPixmap pixmap = Blank(size, size);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  const double s = size;
  // A centred square with a margin of 15 %: at 16 pixels it starts at 2.4 and is 11.2 wide.
  const QRectF inner(0.15 * s, 0.15 * s, 0.7 * s, 0.7 * s);
  switch (glyph) {
    case Glyph::Encoder:  // film frame with a play mark: start the coder
      p.setPen(QPen(QColor(0, 70, 140), 1.2));
      p.setBrush(QColor(190, 220, 255));
      p.drawRoundedRect(QRectF(0.08 * s, 0.2 * s, 0.84 * s, 0.6 * s), 2, 2);
      DrawPlay(p, QRectF(0.38 * s, 0.32 * s, 0.3 * s, 0.36 * s), QColor(0, 110, 40));
      break;
    case Glyph::Error:
      DrawBolt(p, s);
      break;
    case Glyph::Decoder:  // screen with a picture
      p.setPen(QPen(QColor(60, 60, 60), 1.2));
      p.setBrush(QColor(120, 200, 255));
      p.drawRect(QRectF(0.1 * s, 0.15 * s, 0.8 * s, 0.55 * s));
      p.fillRect(QRectF(0.4 * s, 0.72 * s, 0.2 * s, 0.12 * s), QColor(60, 60, 60));
      p.fillRect(QRectF(0.25 * s, 0.84 * s, 0.5 * s, 0.08 * s), QColor(60, 60, 60));
      break;
    case Glyph::Exit:  // door with an arrow out
      p.setPen(QPen(QColor(110, 60, 20), 1.2));
      p.setBrush(QColor(200, 140, 80));
      p.drawRect(QRectF(0.15 * s, 0.1 * s, 0.45 * s, 0.8 * s));
      // The arrow's shaft runs to 0.9 while the door ends at 0.6, so the tip stands outside the
      // door.
      p.setPen(QPen(QColor(180, 0, 0), 0.12 * s, Qt::SolidLine, Qt::RoundCap));
      p.drawLine(QPointF(0.45 * s, 0.5 * s), QPointF(0.9 * s, 0.5 * s));
      p.drawLine(QPointF(0.75 * s, 0.35 * s), QPointF(0.9 * s, 0.5 * s));
      p.drawLine(QPointF(0.75 * s, 0.65 * s), QPointF(0.9 * s, 0.5 * s));
      break;
    case Glyph::Go:
      DrawPlay(p, inner, QColor(0, 140, 40));
      break;
    case Glyph::Refresh: {
      p.setPen(QPen(QColor(0, 100, 0), 0.12 * s, Qt::SolidLine, Qt::RoundCap));
      // Qt counts arc angles in sixteenths of a degree, anticlockwise from three o'clock. The arc
      // starts at 60 and spans 280 degrees, which leaves a gap of 80 between 340 and 60.
      p.drawArc(inner, 60 * 16, 280 * 16);
      QPolygonF head{{0.62 * s, 0.05 * s}, {0.85 * s, 0.2 * s}, {0.6 * s, 0.35 * s}};
      p.setBrush(QColor(0, 100, 0));
      // Without this the thick round pen of the arc would also outline the arrow head and swell
      // it. The head sits at the 60 degree end of the arc and points right.
      p.setPen(Qt::NoPen);
      p.drawPolygon(head);
      break;
    }
    case Glyph::Folder:
      p.setPen(QPen(QColor(140, 100, 0), 1));
      p.setBrush(QColor(255, 210, 90));
      p.drawRect(QRectF(0.08 * s, 0.3 * s, 0.84 * s, 0.55 * s));
      // The tab ends at 0.3, exactly where the body begins.
      p.drawRect(QRectF(0.08 * s, 0.2 * s, 0.35 * s, 0.1 * s));
      DrawPlay(p, QRectF(0.4 * s, 0.42 * s, 0.25 * s, 0.3 * s), QColor(0, 90, 170));
      break;
    case Glyph::Ok:
      p.setPen(QPen(QColor(0, 140, 40), 0.15 * s, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
      p.drawPolyline(QPolygonF{{0.15 * s, 0.55 * s}, {0.4 * s, 0.8 * s}, {0.85 * s, 0.2 * s}});
      break;
    case Glyph::Cancel:
      p.setPen(QPen(QColor(200, 0, 0), 0.15 * s, Qt::SolidLine, Qt::RoundCap));
      p.drawLine(QPointF(0.2 * s, 0.2 * s), QPointF(0.8 * s, 0.8 * s));
      p.drawLine(QPointF(0.8 * s, 0.2 * s), QPointF(0.2 * s, 0.8 * s));
      break;
    case Glyph::More:
      p.setPen(Qt::NoPen);
      p.setBrush(QColor(0, 70, 140));
      // Centres at 0.2, 0.5 and 0.8 with radius 0.1 keep the dots apart by a tenth of the side.
      for (int i = 0; i < 3; ++i) p.drawEllipse(QPointF((0.2 + 0.3 * i) * s, 0.5 * s), 0.1 * s, 0.1 * s);
      break;
    case Glyph::Update:
      p.setPen(QPen(QColor(0, 70, 140), 1));
      p.setBrush(QColor(230, 240, 255));
      p.drawRect(QRectF(0.15 * s, 0.1 * s, 0.7 * s, 0.8 * s));
      for (int i = 0; i < 3; ++i)
        p.drawLine(QPointF(0.27 * s, (0.3 + 0.2 * i) * s), QPointF(0.73 * s, (0.3 + 0.2 * i) * s));
      break;
    case Glyph::Scheme:
      p.setPen(QPen(QColor(40, 40, 40), 1));
      p.setBrush(QColor(255, 255, 220));
      p.drawRect(QRectF(0.1 * s, 0.15 * s, 0.8 * s, 0.7 * s));
      p.drawLine(QPointF(0.1 * s, 0.5 * s), QPointF(0.9 * s, 0.5 * s));
      p.drawLine(QPointF(0.5 * s, 0.15 * s), QPointF(0.5 * s, 0.85 * s));
      break;
  }
  return pixmap;
}

// Both sizes are drawn afresh, so Qt can pick a sharp one instead of scaling the other.
QIcon GlyphIcon(Glyph glyph) {
  QIcon icon;
  icon.addPixmap(GlyphPixmap(glyph, 16));
  icon.addPixmap(GlyphPixmap(glyph, 32));
  return icon;
}

QPixmap SwitchPicture(bool on) {
  const int width = 34;
  const int height = 56;
  QPixmap pixmap = Blank(width, height);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(QColor(70, 70, 70), 1));
  p.setBrush(QColor(215, 215, 215));
  p.drawRoundedRect(QRectF(1, 1, width - 2, height - 2), 5, 5);
  const QColor face = on ? QColor(0, 120, 200) : QColor(200, 90, 0);
  // The knob sits up for Reference mode, down for Dax mode.
  const QRectF knob(4, on ? 4 : height / 2.0, width - 8, height / 2.0 - 4);
  p.setBrush(face);
  p.setPen(QPen(face.darker(150), 1));
  p.drawRoundedRect(knob, 4, 4);
  QFont font = p.font();
  // A size in pixels, not points, keeps the letters inside the knob at any screen resolution.
  font.setPixelSize(10);
  font.setBold(true);
  p.setFont(font);
  p.setPen(Qt::white);
  p.drawText(knob, Qt::AlignCenter, on ? "REF" : "DAX");
  return pixmap;
}

QIcon WindowIcon() {
  QIcon icon;
  for (int size : {16, 32, 64}) {
    QPixmap pixmap = Blank(size, size);
    {
    // The painter lives in its own block so that it has finished before the pixmap goes into the
    // icon.
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const double s = size;
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 90, 160));
    p.drawRoundedRect(QRectF(0, 0, s, s), s / 6, s / 6);
    // A stream of packets with one damaged (red) packet.
    const double w = s / 5;
    for (int i = 0; i < 4; ++i) {
      p.setBrush(i == 2 ? QColor(230, 40, 40) : QColor(250, 220, 60));
      // Each packet moves on by 0.22 of the side, so the fourth ends at 0.1 + 0.66 + 0.2 = 0.96
      // and stays inside the icon.
      p.drawRect(QRectF(s * 0.1 + i * (w + s * 0.02), s * 0.6, w, s * 0.25));
    }
    QFont font = p.font();
    font.setPixelSize(static_cast<int>(s * 0.45));
    font.setBold(true);
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(QRectF(0, 0, s, s * 0.6), Qt::AlignCenter, "Q");
    }
    icon.addPixmap(pixmap);
  }
  return icon;
}

}  // namespace qorv::ui
