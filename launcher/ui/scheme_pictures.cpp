/*
 * Maps each macroblock of a small grid to a slice number and paints that map as a picture.
 * SchemePicture takes both its fills and its thick borders from SchemeSliceOf, so a change to a
 * scheme's rule shows in both. The numbers serve as labels: they pick a colour and tell whether
 * two neighbours belong together.
 */
#include "launcher/ui/scheme_pictures.h"

#include <QPainter>
#include <algorithm>

namespace qorv::ui {
namespace {

// Three bands of rows around a centre band; the centre band is split into
// left, middle and right; "heavy" splits the middle again into four quarters.
int CenteredSlice(int column, int row, int columns, int rows, bool heavy) {
  // For 11x9 this gives top 2, bottom 7, left 2, right 9, so the middle covers columns 2..8 and
  // rows 2..6.
  const int top = rows / 4;
  const int bottom = rows - rows / 4;
  const int left = columns / 4;
  const int right = columns - columns / 4;
  if (row < top) return 0;
  if (row >= bottom) return 1;
  if (column < left) return 2;
  if (column >= right) return 3;
  if (!heavy) return 4;
  // For 11x9 the middle splits at column 5 and row 4; macroblock (5, 4) gets 4 + 1 + 2 = 7.
  const int midColumn = (left + right) / 2;
  const int midRow = (top + bottom) / 2;
  return 4 + (column >= midColumn ? 1 : 0) + (row >= midRow ? 2 : 0);
}

}  // namespace

int SchemeSliceOf(int scheme, int column, int row, int columns, int rows) {
  switch (scheme) {
    case 1:
      return row;
    case 2: {
      // QCIF alternates a split after the sixth and after the fifth macroblock.
      const int split = columns == 11 ? (row % 2 == 0 ? 6 : 5) : columns / 2;
      // Row r owns numbers 2r and 2r + 1: in QCIF, row 3 splits at 5, so column 5 gets 7.
      return 2 * row + (column >= split ? 1 : 0);
    }
    case 3:
      return CenteredSlice(column, row, columns, rows, false);
    case 4:
      return CenteredSlice(column, row, columns, rows, true);
    case 5:
      // The distance to the nearest edge forms nested rings, from 0 at the rim to 4 at the centre
      // (5, 4) of an 11x9 grid.
      return std::min({column, row, columns - 1 - column, rows - 1 - row});
    default:
      return column;
  }
}

QPixmap SchemePicture(int scheme, bool qcif) {
  const int columns = qcif ? 11 : 8;
  const int rows = qcif ? 9 : 6;
  const QSize size = qcif ? QSize(92, 76) : QSize(68, 53);
  const int cell = 8;
  const int ox = (size.width() - columns * cell) / 2;
  const int oy = (size.height() - rows * cell) / 2;
  static const QColor kFills[] = {QColor(255, 236, 160), QColor(170, 215, 255), QColor(190, 240, 180),
                                  QColor(255, 190, 190), QColor(225, 200, 255), QColor(255, 215, 150),
                                  QColor(180, 240, 240), QColor(235, 235, 235)};
  QPixmap pixmap(size);
  pixmap.fill(Qt::white);
  QPainter p(&pixmap);
  auto sliceAt = [&](int c, int r) { return SchemeSliceOf(scheme, c, r, columns, rows); };
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < columns; ++c) {
      const QRect box(ox + c * cell, oy + r * cell, cell, cell);
      // Colours repeat after eight slices, so slice 8 looks like slice 0.
      p.fillRect(box, kFills[sliceAt(c, r) % 8]);
      p.setPen(QColor(160, 160, 160));
      // A one-pixel outline extends one pixel past the rectangle's size, so it is shrunk to stay
      // inside its cell.
      p.drawRect(box.adjusted(0, 0, -1, -1));
    }
  // Borders need a second pass, or the fills of later cells would paint over them. Checking right
  // and lower neighbours covers each inner edge once; the final rectangle adds the rim.
  p.setPen(QPen(QColor(20, 20, 120), 2));
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < columns; ++c) {
      const int x = ox + c * cell;
      const int y = oy + r * cell;
      if (c + 1 < columns && sliceAt(c, r) != sliceAt(c + 1, r))
        p.drawLine(x + cell, y, x + cell, y + cell);
      if (r + 1 < rows && sliceAt(c, r) != sliceAt(c, r + 1))
        p.drawLine(x, y + cell, x + cell, y + cell);
    }
  p.drawRect(ox, oy, columns * cell, rows * cell);
  return pixmap;
}

}  // namespace qorv::ui
