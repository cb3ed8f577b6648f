// Buffered byte output of the stream, with a replaceable sink.
#include "encoder/common/report_error.h"
#include "encoder/syntax/bit_writer.h"
#include "encoder/common/encoder_context.h"

namespace qorv {

void FileSink::Write(const std::uint8_t* data, std::size_t size) {
  if (size != 0 && std::fwrite(data, 1, size, file_) != size) ReportError("Error in writing the stream file\n");
}

void ResetStreamOutput(EncoderContext& e) { e.stream_output = StreamOutput{}; }

void SetStreamSink(EncoderContext& e, ByteSink* sink) {
  // Flushing first hands the bytes already buffered to the old sink; after the swap they would go
  // to the new one.
  FlushStream(e);
  e.stream_output.sink = sink;
}

void PutStreamByte(EncoderContext& e, std::uint8_t byte) {
  StreamOutput& out = e.stream_output;
  // A full buffer is emptied before the store, so the index stays in range.
  if (out.used == out.buffer.size()) FlushStream(e);
  out.buffer[out.used++] = byte;
  ++out.position;
}

void FlushStream(EncoderContext& e) {
  StreamOutput& out = e.stream_output;
  if (out.used != 0 && out.sink != nullptr) out.sink->Write(out.buffer.data(), out.used);
  // Without a sink the buffered bytes are dropped here, while position still counts them.
  out.used = 0;
}

std::int64_t StreamPosition(EncoderContext& e) { return e.stream_output.position; }

}  // namespace qorv
