// The plain SSIM entries, the kernel table of each level and a plane's mean over its windows.
#include "decoder/driver/ssim.h"

#include "codec/squared_error.h"

namespace qorvdec {

// Reference for the SIMD entries, and also their tail: the AVX2 row hands its leftover blocks to
// the SSE2 row, which hands its last blocks % 4 to this one. A change to these sums must therefore
// be made in all three.
void SsimBlockRowPlain(const std::uint8_t* a, const std::uint8_t* b, int stride, int blocks, const SsimBlockRow& row) {
  for (int x = 0; x < blocks; ++x) {
    std::int32_t sum_a = 0;
    std::int32_t sum_b = 0;
    std::int32_t squares = 0;
    std::int32_t products = 0;
    for (int y = 0; y < 4; ++y) {
      for (int i = 0; i < 4; ++i) {
        const int pa = a[y * stride + x * 4 + i];
        const int pb = b[y * stride + x * 4 + i];
        sum_a += pa;
        sum_b += pb;
        squares += pa * pa + pb * pb;
        products += pa * pb;
      }
    }
    row.a[x] = sum_a;
    row.b[x] = sum_b;
    row.squares[x] = squares;
    row.products[x] = products;
  }
}

// Carries the running total in and out instead of returning a row sum, because floating-point
// addition depends on order: one chain from the first window to the last gives every level the
// same bits.
double SsimWindowRowPlain(const SsimBlockRow& upper, const SsimBlockRow& lower, int windows, double total) {
  for (int x = 0; x < windows; ++x) {
    const auto window = [x](const std::int32_t* up, const std::int32_t* down) {
      // Four blocks reach at most 4 x 2080800 = 8323200 in the squares, well inside 32 bits.
      return up[x] + up[x + 1] + down[x] + down[x + 1];
    };
    total += WindowSsim(window(upper.a, lower.a), window(upper.b, lower.b), window(upper.squares, lower.squares),
                        window(upper.products, lower.products));
  }
  return total;
}

namespace {

constexpr SsimKernels SSIM_PLAIN{SsimBlockRowPlain, SsimWindowRowPlain};

// Indexed by CpuLevel.
#if QORV_X86_KERNELS
constexpr SsimKernels SSIM_SSE2{SsimBlockRowSse2, SsimWindowRowSse2};
constexpr SsimKernels SSIM_AVX2{SsimBlockRowAvx2, SsimWindowRowAvx2};
constexpr const SsimKernels* SSIM[] = {&SSIM_PLAIN, &SSIM_SSE2, &SSIM_AVX2};
#else
// Every level still has an entry, so the lookup by level needs no special case.
constexpr const SsimKernels* SSIM[] = {&SSIM_PLAIN, &SSIM_PLAIN, &SSIM_PLAIN};
#endif

}  // namespace

const SsimKernels& SsimKernelsFor(qorv::codec::CpuLevel level) { return *SSIM[static_cast<int>(level)]; }

void SsimBuffers::Reserve(int blocks) {
  // Never shrinks: after a wide plane a narrower one keeps the longer arrays.
  if (blocks + SSIM_ROW_PADDING <= length_) return;
  length_ = blocks + SSIM_ROW_PADDING;
  // Two rows of four figures make 8 arrays; 44 blocks give a length of 52 and 416 entries. Growing
  // invalidates pointers obtained earlier from Row.
  sums_.assign(static_cast<std::size_t>(length_) * 8, 0);
}

SsimBlockRow SsimBuffers::Row(int which) {
  std::int32_t* first = sums_.data() + static_cast<std::size_t>(which) * 4 * length_;
  return {first, first + length_, first + 2 * length_, first + 3 * length_};
}

namespace {

std::int64_t RowSquaredError(const SsimBlockRow& row, int blocks) {
  std::int64_t sum = 0;
  // Per block, the sum of (a - b)^2. Sixteen samples of 10 against 12 give 3904 - 2 x 1920 = 64,
  // which is 16 x 4.
  for (int x = 0; x < blocks; ++x) sum += row.squares[x] - 2 * row.products[x];
  return sum;
}

// The samples the blocks leave out: the last width % 4 of each covered line, then the last
// height % 4 lines whole.
std::int64_t MarginSquaredError(const std::uint8_t* a, const std::uint8_t* b, int width, int height, int columns,
                                int rows) {
  const auto squared_error = qorv::codec::ActiveSquaredErrorKernels().squared_error;
  const std::size_t covered_width = static_cast<std::size_t>(columns) * 4;
  std::int64_t sum = 0;
  if (covered_width < static_cast<std::size_t>(width)) {
    for (int y = 0; y < rows * 4; ++y) {
      const std::size_t at = static_cast<std::size_t>(y) * width + covered_width;
      sum += squared_error(a + at, b + at, width - covered_width);
    }
  }
  // For a 10 x 9 plane the loop adds 2 samples on each of 8 lines, and this tail starts at sample
  // 80 and adds the last 10; with the 64 in blocks that makes all 90.
  const std::size_t covered = static_cast<std::size_t>(rows) * 4 * width;
  return sum + squared_error(a + covered, b + covered, static_cast<std::size_t>(width) * height - covered);
}

}  // namespace

double PlaneSsim(const std::uint8_t* a, const std::uint8_t* b, int width, int height, SsimBuffers& buffers,
                 std::int64_t* squared_error, const SsimKernels& kernels) {
  const int columns = width / 4;
  const int rows = height / 4;
  // No 8x8 window fits, so the error is taken over the whole plane directly and the buffers stay
  // untouched.
  if (columns < 2 || rows < 2) {
    if (squared_error != nullptr)
      *squared_error =
          qorv::codec::ActiveSquaredErrorKernels().squared_error(a, b, static_cast<std::size_t>(width) * height);
    return 1;
  }
  buffers.Reserve(columns);
  const std::size_t block_line = static_cast<std::size_t>(width) * 4;
  kernels.block_row(a, b, width, columns, buffers.Row(0));
  std::int64_t error = squared_error != nullptr ? RowSquaredError(buffers.Row(0), columns) : 0;
  double total = 0;
  for (int y = 1; y < rows; ++y) {
    // The parity swaps the roles: y = 1 reads row 0 and fills row 1, y = 2 reads row 1 and
    // overwrites row 0. The lower row must be filled before the window kernel runs.
    const SsimBlockRow upper = buffers.Row((y - 1) & 1);
    const SsimBlockRow lower = buffers.Row(y & 1);
    kernels.block_row(a + y * block_line, b + y * block_line, width, columns, lower);
    total = kernels.window_row(upper, lower, columns - 1, total);
    if (squared_error != nullptr) error += RowSquaredError(lower, columns);
  }
  if (squared_error != nullptr) *squared_error = error + MarginSquaredError(a, b, width, height, columns, rows);
  // Windows number one less than blocks each way: 176 x 144 samples give 43 x 35 = 1505.
  return total / (static_cast<double>(columns - 1) * (rows - 1));
}

}  // namespace qorvdec
