/*
 * Carries a run from the command line to the exit status: the whole stream is read into memory and
 * decoded into a list of copied pictures, which are arranged into slots and then written, measured
 * and logged slot by slot. A slot without a picture of its own shows the last one before it, so
 * file numbers and measurements keep in step with the trace. Write and original-file failures
 * inside that loop are only remembered, and reported once it has ended.
 */
#include "decoder/decoder_run.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "decoder/decoder_log.h"
#include "decoder/decoder_options.h"
#include "decoder/picture_output.h"
#include "decoder/psnr_trace.h"
#include "decoder/stream_decoder.h"

namespace qorvdec {

namespace {

constexpr int UNUSABLE = -1;

int Fail(const std::string& message) {
  std::fprintf(stderr, "qorvdec: %s\n", message.c_str());
  return UNUSABLE;
}

bool ReadStream(const std::string& path, std::vector<std::uint8_t>* bytes) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return false;
  // The buffer's underflow throws when reading fails (a directory opens, but cannot be read).
  try {
    bytes->assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
  } catch (const std::ios_base::failure&) {
    return false;
  }
  // An empty file counts as read and leaves no bytes.
  return !file.bad();
}

// The decoded pictures in showing order: with a trace, one per coded picture (a lost one
// repeats the picture before it); without, the decoded ones.
struct Timeline {
  std::vector<DecodedPicture> decoded;
  std::vector<int> shown;  // index into decoded per slot, -1 lost
};

// With a trace, `shown` has to hold no more slots than the trace has frames, since RunDecoder
// indexes the frames by slot. Without one, three pictures simply give 0, 1, 2.
Timeline Arrange(std::vector<DecodedPicture> decoded, const TraceFile* trace) {
  Timeline t;
  if (trace != nullptr) {
    std::vector<int> references;
    for (const DecodedPicture& p : decoded) references.push_back(p.temporal_reference);
    t.shown = PlaceByTemporalReference(trace->frames, references);
  } else {
    for (std::size_t i = 0; i < decoded.size(); ++i) t.shown.push_back(static_cast<int>(i));
  }
  // Moved last: both branches above still read the list.
  t.decoded = std::move(decoded);
  return t;
}

// Holds the raw file from Open until destruction, so it must not be copied. It keeps a reference
// to the options, which must outlive it. Raw output gathers the pictures in one file, while TGA
// output makes a file per picture.
class PictureSink {
 public:
  explicit PictureSink(const DecoderOptions& options) : options_(options) {}
  ~PictureSink() {
    if (raw_ != nullptr) std::fclose(raw_);
  }
  // Must succeed before Write is called for raw output; the other formats have nothing to open in
  // advance.
  bool Open() {
    if (options_.output != OutputFormat::kRaw) return true;
    raw_ = std::fopen(options_.output_name.c_str(), "wb");
    return raw_ != nullptr;
  }
  bool Write(int number, const DecodedPicture& p) {
    // A named local, because `image` below may refer to it until the function returns. Without
    // doubling it stays empty and the picture is used uncopied.
    const qorv::Image doubled = options_.double_size ? DoubleSize(*p.image, p.geometry.pels, p.geometry.lines) : qorv::Image{};
    const qorv::Image& image = options_.double_size ? doubled : *p.image;
    const int scale = options_.double_size ? 2 : 1;
    if (options_.output == OutputFormat::kRaw) return WriteRawPicture(raw_, image);
    if (options_.output == OutputFormat::kTga) {
      // Room for the longest int, 11 characters with its sign, plus ".tga" and the terminator.
      // Number 7 gives 007.tga, and 1000 simply grows to four digits. The output name is put in
      // front as it stands, with no separator added.
      char name[16];
      std::snprintf(name, sizeof name, "%03d.tga", number);
      return WriteTgaPicture(options_.output_name + name, image, scale * p.geometry.pels, scale * p.geometry.lines);
    }
    return true;
  }

 private:
  const DecoderOptions& options_;
  std::FILE* raw_ = nullptr;
};

}  // namespace

int RunDecoder(int argc, const char* const* argv) {
  DecoderOptions options;
  std::string error;
  if (!ParseDecoderOptions(argc, argv, &options, &error)) {
    PrintDecoderUsage();
    return Fail(error);
  }
  std::vector<std::uint8_t> stream;
  if (!ReadStream(options.stream, &stream)) return Fail("cannot read the stream " + options.stream);

  TraceFile trace;
  const bool with_psnr = !options.psnr_summary.empty();
  // Read even when no PSNR is wanted, because a trace also decides the slots; its absence is an
  // error only for the PSNR.
  const bool have_trace = ReadTraceFile(options.stream + ".psnr", &trace);
  if (with_psnr && !have_trace) return Fail("cannot read the trace file " + options.stream + ".psnr");

  DecoderContext context;
  std::vector<DecodedPicture> decoded;
  // The image is cloned so that the list owns its samples whatever the decoder does with its own
  // afterwards. Fields not named here keep their defaults in the copy, so one that output or
  // logging comes to need must be added.
  const int starts = DecodeStream(context, stream, [&decoded](const DecodedPicture& p) {
    DecodedPicture copy;
    copy.image = std::make_unique<qorv::Image>(*p.image);
    copy.geometry = p.geometry;
    copy.temporal_reference = p.temporal_reference;
    copy.coding_type = p.coding_type;
    copy.quant = p.quant;
    copy.bits = p.bits;
    copy.header_recovered = p.header_recovered;
    copy.concealed = p.concealed;
    copy.segments = p.segments;
    decoded.push_back(std::move(copy));
  });
  // Also guarantees the first picture that the grey one is modelled on below.
  if (starts == 0 || decoded.empty()) return Fail("no picture found in " + options.stream);
  const Timeline timeline = Arrange(std::move(decoded), have_trace ? &trace : nullptr);

  PictureSink sink(options);
  if (!sink.Open()) return Fail("cannot write " + options.output_name);
  std::FILE* log = nullptr;
  if (options.verbose > 0 || options.trace) {
    log = std::fopen((options.stream + ".log").c_str(), "w");
    if (log == nullptr) return Fail("cannot write " + options.stream + ".log");
    std::fprintf(log, "qorvdec %s, frame rate %d\n", options.stream.c_str(), options.frame_rate);
  }
  const std::string original = have_trace ? LocateOriginal(trace.original, options.stream) : std::string();
  PlanePsnr sum;
  int measured = 0;
  int last = -1;
  bool write_ok = true;
  bool original_ok = true;
  // Pictures lost before the first decoded one repeat a grey picture of its size.
  DecodedPicture grey;
  grey.geometry = timeline.decoded.front().geometry;
  // Cloned for its plane sizes; the samples are then overwritten with 128.
  grey.image = std::make_unique<qorv::Image>(*timeline.decoded.front().image);
  for (auto* plane : {&grey.image->lum, &grey.image->cb, &grey.image->cr}) plane->assign(plane->size(), 128);
  for (std::size_t slot = 0; slot < timeline.shown.size(); ++slot) {
    // `last` stays put on a lost slot: shown as -1, 0, -1, 1, the slots get grey, picture 0,
    // picture 0 again and picture 1.
    if (timeline.shown[slot] >= 0) last = timeline.shown[slot];
    const DecodedPicture& p = last < 0 ? grey : timeline.decoded[static_cast<std::size_t>(last)];
    // The call stands left of && so that later pictures are still written after a failure.
    write_ok = sink.Write(static_cast<int>(slot), p) && write_ok;
    PlanePsnr psnr;
    bool have_psnr = false;
    if (with_psnr) {
      qorv::Image source;
      // The slot is a valid frame index here, because asking for PSNR without a trace has already
      // failed. A repeated or grey picture is measured like a decoded one and so counts in the
      // averages; double size has no effect on it.
      if (ReadOriginalPicture(original, p.geometry.pels, p.geometry.lines, trace.frames[slot], &source)) {
        psnr = PicturePsnr(source, *p.image);
        sum.y += psnr.y;
        sum.cb += psnr.cb;
        sum.cr += psnr.cr;
        ++measured;
        have_psnr = true;
      } else {
        original_ok = false;
      }
    }
    if (log != nullptr && (options.verbose > 0 || options.trace))
      LogPicture(log, {static_cast<int>(slot), timeline.shown[slot] >= 0 ? &p : nullptr, have_psnr ? &psnr : nullptr},
                 options.verbose == 2 || options.trace);
  }
  if (log != nullptr) std::fclose(log);
  if (!write_ok) return Fail("cannot write " + options.output_name);
  if (with_psnr) {
    // The count is tested as well, since a timeline without slots leaves `original_ok` true and
    // the averages below divide by it.
    if (!original_ok || measured == 0) return Fail("cannot read the original pictures of " + original);
    // Opened for appending, so successive runs add their lines to one summary.
    std::FILE* summary = std::fopen(options.psnr_summary.c_str(), "a");
    if (summary == nullptr) return Fail("cannot write " + options.psnr_summary);
    int lost = 0;
    for (int s : timeline.shown) lost += s < 0 ? 1 : 0;
    // The launcher shows the first 8 characters: the average luminance PSNR.
    std::fprintf(summary, "%8.4f %8.4f %8.4f %d %d\n", sum.y / measured, sum.cb / measured, sum.cr / measured,
                 measured, lost);
    // Buffered text may reach the disk only on closing, so a full disk can first show here.
    if (std::fclose(summary) != 0) return Fail("cannot write " + options.psnr_summary);
  }
  // Damage is reported but does not change the exit status.
  const DamageSummary& d = context.damage;
  std::printf("qorvdec: %zu pictures decoded from %s\n", timeline.decoded.size(), options.stream.c_str());
  if (d.Any()) {
    std::fprintf(stderr,
                 "qorvdec: damaged stream: %d pictures decoded, %d lost, %d headers recovered, %d damaged segments, "
                 "%d macroblocks concealed\n",
                 d.pictures, d.lost_pictures, d.recovered_headers, d.damaged_segments, d.concealed_macroblocks);
  }
  return 0;
}

}  // namespace qorvdec
