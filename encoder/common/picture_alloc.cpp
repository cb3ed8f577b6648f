// Allocation of the encoder's pictures; running out of memory ends the run.
#include "encoder/common/picture_alloc.h"

#include <new>
#include <utility>

#include "encoder/common/report_error.h"

namespace qorv::encoder {

codec::ImagePtr InitImage(int luminance_size) {
  // Cast to size_t, a negative size would become huge and make resize throw length_error, which
  // the handler below does not catch.
  if (luminance_size < 0) ReportError("Fail to allocate memory InitImage()\n");
  try {
    codec::ImagePtr image = std::make_unique<codec::Image>();
    image->lum.resize(static_cast<std::size_t>(luminance_size));
    // For QCIF, 176 x 144 = 25344 luminance samples give 6336 in each chrominance plane.
    image->cr.resize(static_cast<std::size_t>(luminance_size / 4));
    image->cb.resize(static_cast<std::size_t>(luminance_size / 4));
    return image;
  } catch (const std::bad_alloc&) {
    ReportError("Fail to allocate memory InitImage()\n");
  }
}

namespace {

constexpr std::size_t MOST_SPARE = 4;

}  // namespace

codec::ImagePtr TakeImage(ImagePool& pool, int luminance_size) {
  while (!pool.spare.empty()) {
    codec::ImagePtr image = std::move(pool.spare.back());
    pool.spare.pop_back();
    // A spare of another size is freed as the loop goes on, so pictures of an old size do not
    // linger.
    if (image->lum.size() == static_cast<std::size_t>(luminance_size)) return image;
  }
  return InitImage(luminance_size);
}

void FreeImage(ImagePool& pool, codec::ImagePtr& image) {
  if (image && pool.spare.size() < MOST_SPARE) pool.spare.push_back(std::move(image));
  // After the move the pointer is already null; with a full pool this is what frees the picture.
  image.reset();
}

}  // namespace qorv::encoder
