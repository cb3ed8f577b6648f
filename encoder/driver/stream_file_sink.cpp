#include "encoder/driver/stream_file_sink.h"

#include "encoder/common/report_error.h"

namespace qorv {

// A short write would leave a stream that silently lacks bits; stop instead.
void StreamFileSink::Write(const std::uint8_t* data, std::size_t size) {
  if (size != 0 && std::fwrite(data, 1, size, file_) != size) ReportError("Error in writing the stream file\n");
}

}  // namespace qorv
