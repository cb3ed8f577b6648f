// libFuzzer entry: any bytes as a stream, decoded with a fresh decoder context, placed and
// written through the program's picture output (to /dev/null), so that growth anywhere on the
// way meets the run's memory limit (-rss_limit_mb in scripts/fuzz-decoder.sh).
#include <cstddef>
#include <cstdint>
#include <vector>

#include "decoder/driver/decoder_options.h"
#include "decoder/driver/file_clash.h"
#include "decoder/driver/picture_output.h"
#include "decoder/picture/decoder_context.h"
#include "decoder/picture/stream_decoder.h"
#include "decoder/placement/picture_placement.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::vector<std::uint8_t> stream(data, data + size);
  qorvdec::DecoderOptions options;
  options.output = qorvdec::OutputFormat::RAW;
  options.output_name = "/dev/null";
  const qorvdec::FileClash no_inputs;
  qorvdec::PictureSink sink(options, no_inputs);
  const std::vector<int> no_trace;
  qorv::decoder::PicturePlacement placement(no_trace, [&sink](const qorv::decoder::PlacedPicture& p) {
    if (p.slot >= 0 && p.picture != nullptr) sink.Write(p.slot, *p.picture);
  });
  qorv::decoder::DecoderContext context;
  qorv::decoder::DecodeStream(context, stream,
                              [&placement](const qorv::decoder::DecodedPicture& p) { placement.Add(p); });
  placement.Finish(context.unusable_bits);
  sink.Close();
  return 0;
}
