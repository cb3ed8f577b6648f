// Decoder side of a macroblock, shared with the decoder: levels back to samples, clipping,
// and the store into a picture.
#include <algorithm>

#include "codec/inverse_transform.h"
#include "codec/kernels.h"
#include "codec/macroblock_layout.h"

namespace qorv::codec {

// Fills all 384 samples from six independent blocks that share one qp and type. The results are
// not clamped here, so a caller that needs bytes has to clip them or use the clipped store.
void DecodeMacroblock(const MacroblockCoefficients& levels, int qp, int type, MacroblockSamples& samples) {
  std::int32_t block[64];
  for (int b = 0; b < 6; ++b) {
    // Levels lie in block order, with Cb as block 4 and Cr as block 5, but the samples hold Cr
    // before Cb. ScatterBlock makes the exchange: block 5 is read from entry 320 and written from
    // entry 256.
    DecodeBlock(levels.data() + 64 * b, qp, type, block);
    ScatterBlock(block, b, samples);
  }
}

void ClipMacroblockPlain(MacroblockSamples& samples) {
  for (auto& v : samples) v = std::clamp(v, 0, 255);
}

// The casts keep the low 8 bits, so 256 would be stored as 0 and -1 as 255. Samples that can leave
// 0..255 must be clipped beforehand.
void StoreMacroblockPlain(const MacroblockSamples& samples, std::uint8_t* lum, int pels, std::uint8_t* cr,
                          std::uint8_t* cb, int chroma_pels) {
  for (int r = 0; r < 16; ++r)
    for (int k = 0; k < 16; ++k)
      lum[static_cast<std::ptrdiff_t>(r) * pels + k] = static_cast<std::uint8_t>(samples[r * 16 + k]);
  for (int r = 0; r < 8; ++r) {
    for (int k = 0; k < 8; ++k) {
      const std::ptrdiff_t at = static_cast<std::ptrdiff_t>(r) * chroma_pels + k;
      cr[at] = static_cast<std::uint8_t>(samples[CR_OFFSET + r * 8 + k]);
      cb[at] = static_cast<std::uint8_t>(samples[CB_OFFSET + r * 8 + k]);
    }
  }
}

void StoreClippedPlain(const MacroblockSamples& samples, std::uint8_t* lum, int pels, std::uint8_t* cr,
                       std::uint8_t* cb, int chroma_pels) {
  // The clamp works in place and the input is const, so it runs on a copy. Clamping has to come
  // before the store: 300 then ends up as 255, not as 44.
  MacroblockSamples clipped = samples;
  ClipMacroblockPlain(clipped);
  StoreMacroblockPlain(clipped, lum, pels, cr, cb, chroma_pels);
}

void ClipMacroblock(MacroblockSamples& samples) { ActiveStoreKernels().clip(samples); }

namespace {

// A store kernel on macroblock (column, row) of the image.
void StoreAt(decltype(StoreKernels::store) kernel, const PictureGeometry& size, int column, int row,
             const MacroblockSamples& samples, Image& image) {
  // Offset of the macroblock's top left sample. In a QCIF picture, 176 pels wide, column 2 of row
  // 1 gives 16 * 176 + 32 = 2848 here and 8 * 88 + 16 = 720 in both chroma planes. Column and row
  // are not checked against the picture.
  const std::size_t at = static_cast<std::size_t>(16 * row) * size.pels + 16 * column;
  const std::size_t chroma_at = static_cast<std::size_t>(8 * row) * size.chroma_pels + 8 * column;
  kernel(samples, image.lum.data() + at, size.pels, image.cr.data() + chroma_at, image.cb.data() + chroma_at,
         size.chroma_pels);
}

}  // namespace

void StoreMacroblock(const PictureGeometry& size, int column, int row, const MacroblockSamples& samples,
                     Image& image) {
  StoreAt(ActiveStoreKernels().store, size, column, row, samples, image);
}

void StoreClippedMacroblock(const PictureGeometry& size, int column, int row, const MacroblockSamples& samples,
                            Image& image) {
  StoreAt(ActiveStoreKernels().store_clipped, size, column, row, samples, image);
}

}  // namespace qorv::codec
