// The stream file behind the writer's byte buffer.
#include "encoder/common/report_error.h"
#include "encoder/syntax/bit_writer.h"

namespace qorv::encoder {

void FileSink::Write(const std::uint8_t* data, std::size_t size) {
  if (size != 0 && std::fwrite(data, 1, size, file_) != size) ReportError("Error in writing the stream file\n");
}

}  // namespace qorv::encoder
