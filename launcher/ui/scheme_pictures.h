#pragma once

#include <QPixmap>

namespace qorv::ui {

// The pictures of the six fixed slice schemes (1 "GOB scheme" .. 6 "Vertical
// GOB scheme"): the macroblock grid of QCIF (11x9, 92x76 pixels) or SQCIF
// (8x6, 68x53 pixels) with each slice filled and its borders drawn thick.
QPixmap SchemePicture(int scheme, bool qcif);

// Slice number of the macroblock at (column, row) in a grid of the given size.
int SchemeSliceOf(int scheme, int column, int row, int columns, int rows);

}  // namespace qorv::ui
