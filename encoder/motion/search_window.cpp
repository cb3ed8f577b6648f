// The search window of a macroblock, clipped to the picture and, with independent segment
// decoding, to its segment; and the copy of the search area.
#include <algorithm>
#include <new>

#include "encoder/common/report_error.h"
#include "encoder/motion/motion_estimation.h"

namespace qorv::encoder {

namespace {

// The window clipped to the picture alone.
SearchWindow PictureWindow(const CoderSettings& settings, int x, int y) {
  // A negative window searches what a zero one does: the zero vector only.
  const int s = std::clamp(settings.search_window, 0, MAX_SEARCH_WINDOW);
  SearchWindow w;
  w.x_low = std::max(x - s, 0);
  w.x_high = std::min(x + s, settings.pels - 16);
  w.y_low = std::max(y - s, 0);
  w.y_high = std::min(y + s, settings.lines - 16);
  return w;
}

void SetArea(SearchWindow& w) {
  // A window with no position (a segment that does not hold the block) loads nothing.
  w.area_width = std::max(w.x_high - w.x_low + 16, 0);
  w.area_height = std::max(w.y_high - w.y_low + 16, 0);
  if (w.x_high < w.x_low || w.y_high < w.y_low) w.area_width = w.area_height = 0;
}

}  // namespace

void ResetSearchedVector(codec::MotionVector& v) {
  v.dx = v.dy = v.half_dx = v.half_dy = 0;
  v.sad = SAD_GIVE_UP;
}

SearchWindow UnsegmentedSearchWindow(const CoderSettings& settings, int x, int y) {
  SearchWindow w = PictureWindow(settings, x, y);
  SetArea(w);
  return w;
}

SearchWindow SegmentSearchWindow(const CoderSettings& settings, ScanState& scan, int x, int y) {
  SearchWindow w = PictureWindow(settings, x, y);
  if (settings.isd_mode) {
    if (settings.slice_mode) {
      w.x_low = std::max(w.x_low, scan.segment_left);
      w.x_high = std::min(w.x_high, scan.segment_right - 16);
    } else if (settings.sync_interval > 0) {
      // A group of more GOB rows than the picture has is the whole picture; the bound keeps
      // 16 * g in range for any -g.
      const int g = std::min(settings.sync_interval, settings.mb_rows);
      scan.segment_top = 16 * ((y / 16) / g * g);
      scan.segment_bottom = scan.segment_top + 16 * g;
    }
    w.y_low = std::max(w.y_low, scan.segment_top);
    w.y_high = std::min(w.y_high, scan.segment_bottom - 16);
  }
  SetArea(w);
  return w;
}

std::vector<std::uint8_t> LoadArea(const std::uint8_t* plane, int x, int y, int width, int height,
                                   int line_length) {
  std::vector<std::uint8_t> area;
  try {
    area.resize(static_cast<std::size_t>(width) * height);
  } catch (const std::bad_alloc&) {
    ReportError("Memory allocation failed: LoadArea().\n");
  }
  for (int r = 0; r < height; ++r)
    std::copy_n(plane + (y + r) * line_length + x, width, area.data() + r * width);
  return area;
}

}  // namespace qorv::encoder
