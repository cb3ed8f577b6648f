// The fast search of a picture on several threads, a band of rows at a time. The exact search
// gives the same best whatever it tries first, so a row never waits for the row above: it
// takes the upper neighbour's vector as a first candidate where that one is already done
// (each row records how many of its macroblocks are), which inside a band it always is, and
// goes without it elsewhere. Waiting cost more than the head start saves: a row one macroblock
// behind the row above sat idle at most of its macroblocks.
#include <algorithm>
#include <atomic>
#include <memory>
#include <vector>

#include "encoder/motion/motion_estimation.h"

namespace qorv::encoder {

namespace {

// Bands per thread, taken in turn: lower parts of a picture may cost more than upper ones, and
// only a band's first row may go without its upper hints. Three measured best on 4CIF.
constexpr int BANDS_PER_THREAD = 3;

}  // namespace

void FastSearchRows(const CoderSettings& settings, const ScanState& scan, const MotionSearchState& search,
                    std::unique_ptr<WorkerPool>& workers, codec::VectorField& field, const std::uint8_t* source,
                    const std::uint8_t* reference, int threads) {
  if (!workers) workers = std::make_unique<WorkerPool>(threads);
  const int rows = settings.mb_rows;
  const int columns = settings.mb_columns;
  std::vector<std::atomic<int>> done(static_cast<std::size_t>(rows));
  // Inside a band the row above is the thread's own, done.
  const int bands = std::min(BANDS_PER_THREAD * workers->threads(), rows);
  std::atomic<int> next_band{0};
  auto work = [&] {
    for (int band = next_band.fetch_add(1); band < bands; band = next_band.fetch_add(1)) {
      for (int row = band * rows / bands; row < (band + 1) * rows / bands; ++row) {
        std::atomic<int>& mine = done[static_cast<std::size_t>(row)];
        for (int column = 0; column < columns; ++column) {
          const bool above_done =
              row == 0 || done[static_cast<std::size_t>(row - 1)].load(std::memory_order_acquire) > column;
          FastSearchMacroblock(settings, scan, search, field, row, column, source, reference, above_done);
          mine.store(column + 1, std::memory_order_release);
        }
      }
    }
  };
  workers->Run(work);
}

}  // namespace qorv::encoder
