#pragma once

#include <QIcon>
#include <QPixmap>

namespace qorv::ui {

// Small pictures drawn in code for buttons and windows.
enum class Glyph { Encoder, Error, Decoder, Exit, Go, Refresh, Folder, Ok, Cancel, More, Update, Scheme };

QPixmap GlyphPixmap(Glyph glyph, int size = 16);
QIcon GlyphIcon(Glyph glyph);

// The codec switch: a lever with "REF" (on, Reference mode) or "DAX" (off).
QPixmap SwitchPicture(bool on);

QIcon WindowIcon();

}  // namespace qorv::ui
