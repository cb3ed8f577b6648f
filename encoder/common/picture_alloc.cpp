// Allocation of the encoder's pictures; running out of memory ends the run.
#include "encoder/common/picture_alloc.h"

#include <new>

#include "encoder/common/report_error.h"

namespace qorv {

ImagePtr InitImage(int luminance_size) {
  if (luminance_size < 0) ReportError("Fail to allocate memory InitImage()\n");
  try {
    ImagePtr image = std::make_unique<Image>();
    image->lum.resize(static_cast<std::size_t>(luminance_size));
    image->cr.resize(static_cast<std::size_t>(luminance_size / 4));
    image->cb.resize(static_cast<std::size_t>(luminance_size / 4));
    return image;
  } catch (const std::bad_alloc&) {
    ReportError("Fail to allocate memory InitImage()\n");
  }
}

void FreeImage(ImagePtr& image) { image.reset(); }

}  // namespace qorv
