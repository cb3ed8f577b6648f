// Buffered byte output of the stream, with a replaceable sink.
#include "encoder/common/report_error.h"
#include "encoder/syntax/bit_writer.h"

namespace qorv {

StreamOutput stream_output;

void FileSink::Write(const std::uint8_t* data, std::size_t size) {
  if (size != 0 && std::fwrite(data, 1, size, file_) != size) ReportError("Error in writing the stream file\n");
}

void ResetStreamOutput() { stream_output = StreamOutput{}; }

void SetStreamSink(ByteSink* sink) {
  FlushStream();
  stream_output.sink = sink;
}

void PutStreamByte(std::uint8_t byte) {
  StreamOutput& out = stream_output;
  if (out.used == out.buffer.size()) FlushStream();
  out.buffer[out.used++] = byte;
  ++out.position;
}

void FlushStream() {
  StreamOutput& out = stream_output;
  if (out.used != 0 && out.sink != nullptr) out.sink->Write(out.buffer.data(), out.used);
  out.used = 0;
}

std::int64_t StreamPosition() { return stream_output.position; }

}  // namespace qorv
