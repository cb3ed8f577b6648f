// Structural similarity of one picture plane, as ffmpeg's ssim filter measures it: 8x8
// windows at every fourth sample in both directions, the standard constants, the mean over
// the windows.
#pragma once

#include <cstdint>

namespace qorvdec {

// `a` and `b`: planes of `width` x `height` samples, rows one after another. 1 for a plane
// smaller than one window.
double PlaneSsim(const std::uint8_t* a, const std::uint8_t* b, int width, int height);

}  // namespace qorvdec
