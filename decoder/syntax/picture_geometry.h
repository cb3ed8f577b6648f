// The decoder names the shared picture sizes in its own namespace.
#pragma once

#include "codec/picture_geometry.h"
#include "codec/vector_field.h"

namespace qorv::decoder {

using codec::PictureGeometry;

}  // namespace qorv::decoder
