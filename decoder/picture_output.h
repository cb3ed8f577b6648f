// Picture files: raw planar 4:2:0 (luminance, Cb, Cr: the encoder's input layout) appended to
// one file, or one TGA image per picture; optionally at twice the size.
#pragma once

#include <cstdio>
#include <string>

#include "codec/types.h"

namespace qorvdec {

// Each plane doubled in both directions by repeating samples.
qorv::Image DoubleSize(const qorv::Image& image, int pels, int lines);

bool WriteRawPicture(std::FILE* file, const qorv::Image& image);

// A 24-bit uncompressed TGA of the picture converted to RGB (ITU-R BT.601).
bool WriteTgaPicture(const std::string& path, const qorv::Image& image, int pels, int lines);

}  // namespace qorvdec
